/*
 * Drives the registry wrapper over a store that keeps its keys in one text file inside a temporary
 * folder. A key has to be open before values can be read or written through the wrapper. Results
 * are checked by status code, by what a read did to its output variable, and by opening a new
 * store on the same path to see what reached the disk. The wrapper is handed a pointer to the
 * store, so the store is declared first and outlives it.
 */
#include "core/CoreRegistry.h"

#include "plat/PlatRegistryStore.h"

#include "tests/support/TemporaryFolder.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
const char* kKey = "Software\\Corvix Interactive\\Lexavant v2.0";
}

TEST(CoreRegistry, StatusCodesWithAndWithoutAKey)
{
    CTemporaryFolder folder;
    CPlatRegistryStore store(folder.File("registry.reg"));
    CCoreRegistry registry(&store);
    uint32_t word = 0;
    uint8_t flag = 0;
    char text[8];
    // Until a key is open these accessors share one status; only GetValueSize differs, as it
    // returns a size and gives -1 instead.
    EXPECT_EQ(registry.SetString("a", "b"), CORE_REGISTRY_NO_KEY);
    EXPECT_EQ(registry.GetString("a", text, sizeof text), CORE_REGISTRY_NO_KEY);
    EXPECT_EQ(registry.SetDword("a", 1), CORE_REGISTRY_NO_KEY);
    EXPECT_EQ(registry.GetDword("a", &word), CORE_REGISTRY_NO_KEY);
    EXPECT_EQ(registry.SetBool("a", 1), CORE_REGISTRY_NO_KEY);
    EXPECT_EQ(registry.GetBool("a", &flag), CORE_REGISTRY_NO_KEY);
    EXPECT_EQ(registry.GetValueSize("a"), -1);

    // The second argument decides whether a missing key is created. With false the open fails,
    // leaves nothing for Close, and does not create the file.
    EXPECT_EQ(registry.Open(kKey, false), CORE_REGISTRY_KEY_MISSING);
    EXPECT_FALSE(registry.IsOpen());
    EXPECT_EQ(registry.Close(), CORE_REGISTRY_NO_KEY);
    EXPECT_FALSE(std::filesystem::exists(folder.File("registry.reg"))) << "nothing was written";

    EXPECT_EQ(registry.Open(kKey, true), CORE_REGISTRY_OK);
    EXPECT_EQ(registry.Close(), CORE_REGISTRY_OK);
    // Key paths match without regard to letter case.
    EXPECT_EQ(registry.Open("software\\corvix interactive\\LEXAVANT V2.0", false),
              CORE_REGISTRY_OK);
    EXPECT_EQ(registry.Create("Software\\Corvix Interactive\\Lexavant v2.0\\Options"),
              CORE_REGISTRY_OK);
    EXPECT_EQ(registry.Create(""), CORE_REGISTRY_CREATE_FAILED);
}

TEST(CoreRegistry, AFailedReadLeavesTheOutputAsItWas)
{
    CTemporaryFolder folder;
    CPlatRegistryStore store(folder.File("registry.reg"));
    CCoreRegistry registry(&store);
    ASSERT_EQ(registry.Open(kKey, true), CORE_REGISTRY_OK);
    // Each output is preset to a recognisable value, so a failed read that touched it would show.
    // A caller can therefore preload a default.
    uint32_t word = 1234;
    EXPECT_EQ(registry.GetDword("Missing", &word), CORE_REGISTRY_READ_FAILED);
    EXPECT_EQ(word, 1234u);
    uint8_t flag = 9;
    EXPECT_EQ(registry.GetBool("Missing", &flag), CORE_REGISTRY_READ_FAILED);
    EXPECT_EQ(flag, 9);
    char text[8] = "keep";
    EXPECT_EQ(registry.GetString("Missing", text, sizeof text), CORE_REGISTRY_READ_FAILED);
    EXPECT_STREQ(text, "keep");

    // The text needs 18 bytes with its terminator, so it fits neither the 8-byte buffer nor a
    // 4-byte word. It is refused whole, not cut.
    ASSERT_EQ(registry.SetString("Long", "longer than eight"), CORE_REGISTRY_OK);
    EXPECT_EQ(registry.GetString("Long", text, sizeof text), CORE_REGISTRY_READ_FAILED);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(registry.GetDword("Long", &word), CORE_REGISTRY_READ_FAILED) << "more than 4 bytes";
    EXPECT_EQ(word, 1234u);
}

TEST(CoreRegistry, EveryTypeRoundTripsThroughTheFileAcrossARestart)
{
    CTemporaryFolder folder;
    const std::string file = folder.File("registry.reg");
    {
        // This store and wrapper are gone at the end of the block, so the reads below can only get
        // the values from the file.
        CPlatRegistryStore store(file);
        CCoreRegistry registry(&store);
        ASSERT_EQ(registry.Open(kKey, true), CORE_REGISTRY_OK);
        EXPECT_EQ(registry.SetString("Language", "USEng"), CORE_REGISTRY_OK);
        EXPECT_EQ(registry.SetString("Empty", ""), CORE_REGISTRY_OK);
        // Quotes, a backslash and a byte above 0x7F must survive the text format.
        EXPECT_EQ(registry.SetString("Odd", "caf\xE9 \"q\" \\"), CORE_REGISTRY_OK);
        EXPECT_EQ(registry.SetDword("Window Width", 800), CORE_REGISTRY_OK);
        EXPECT_EQ(registry.SetDword("High", 0xFEDCBA98u), CORE_REGISTRY_OK);
        EXPECT_EQ(registry.SetBool("Window FullScreen", 7), CORE_REGISTRY_OK);
        EXPECT_EQ(registry.SetBool("Use Direct Draw", 0), CORE_REGISTRY_OK);
        // From here the store is called directly, to write shapes the calls above do not produce:
        // a one-byte value, a number typed as binary, and a string without its terminator.
        const uint8_t small[] = {0x2A};
        ASSERT_TRUE(store.SetValue(kKey, "Small", PLAT_REG_BINARY, small, 1));
        const uint8_t five[] = {5, 0, 0, 0};
        ASSERT_TRUE(store.SetValue(kKey, "Five", PLAT_REG_BINARY, five, 4));
        const uint8_t unterminated[] = {'a', 'b'};
        ASSERT_TRUE(store.SetValue(kKey, "Unterminated", PLAT_REG_SZ, unterminated, 2));
        ASSERT_EQ(registry.Close(), CORE_REGISTRY_OK);
    }
    CPlatRegistryStore store(file);
    CCoreRegistry registry(&store);
    ASSERT_EQ(registry.Open("SOFTWARE\\corvix interactive\\Lexavant v2.0", false),
              CORE_REGISTRY_OK);

    char text[64];
    ASSERT_EQ(registry.GetString("language", text, sizeof text), CORE_REGISTRY_OK);
    EXPECT_STREQ(text, "USEng");
    EXPECT_EQ(registry.GetValueSize("Language"), 6) << "with its terminator";
    ASSERT_EQ(registry.GetString("Empty", text, sizeof text), CORE_REGISTRY_OK);
    EXPECT_STREQ(text, "");
    ASSERT_EQ(registry.GetString("Odd", text, sizeof text), CORE_REGISTRY_OK);
    EXPECT_STREQ(text, "caf\xE9 \"q\" \\");
    ASSERT_EQ(registry.GetString("Unterminated", text, sizeof text), CORE_REGISTRY_OK);
    EXPECT_STREQ(text, "ab") << "terminated even when stored without";
    // The two stored bytes need a third for the added terminator, so a buffer of 2 is one short.
    EXPECT_EQ(registry.GetString("Unterminated", text, 2), CORE_REGISTRY_READ_FAILED)
        << "no room for it";

    uint32_t word = 0;
    ASSERT_EQ(registry.GetDword("Window Width", &word), CORE_REGISTRY_OK);
    EXPECT_EQ(word, 800u);
    ASSERT_EQ(registry.GetDword("High", &word), CORE_REGISTRY_OK);
    EXPECT_EQ(word, 0xFEDCBA98u);
    // Preset because a one-byte value replaces only one byte: 0x2A takes the place of 0x44 and the
    // upper 0x112233 stays. A caller that wants the plain number must clear the word first.
    word = 0x11223344;
    ASSERT_EQ(registry.GetDword("Small", &word), CORE_REGISTRY_OK);
    EXPECT_EQ(word, 0x1122332Au) << "a shorter value lands on the low bytes";

    uint8_t flag = 9;
    ASSERT_EQ(registry.GetBool("Window FullScreen", &flag), CORE_REGISTRY_OK);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(registry.GetDword("Window FullScreen", &word), CORE_REGISTRY_OK);
    EXPECT_EQ(word, 1u) << "a nonzero flag is stored as 1";
    ASSERT_EQ(registry.GetBool("Use Direct Draw", &flag), CORE_REGISTRY_OK);
    EXPECT_EQ(flag, 0);
    // Stored as the bytes 5, 0, 0, 0; the read turns the 5 into 1 instead of copying its low byte.
    ASSERT_EQ(registry.GetBool("Five", &flag), CORE_REGISTRY_OK);
    EXPECT_EQ(flag, 1) << "any nonzero word reads as set";
    EXPECT_EQ(registry.GetValueSize("Small"), 1);
    EXPECT_EQ(registry.GetValueSize("Missing"), -1);

    CPlatRegistryStore::Value value;
    // Asking the store shows the stored form: 800 is 0x320, held low byte first.
    ASSERT_TRUE(store.QueryValue(kKey, "Window Width", &value));
    EXPECT_EQ(value.type, PLAT_REG_DWORD);
    EXPECT_EQ(value.data, (std::vector<uint8_t>{0x20, 0x03, 0, 0}));
    ASSERT_TRUE(store.QueryValue(kKey, "Language", &value));
    EXPECT_EQ(value.type, PLAT_REG_SZ);
}

TEST(CoreRegistry, ADamagedFileIsRefusedWithoutLoss)
{
    CTemporaryFolder folder;
    // Holds one good value (0x320 is 800), one whose digits are not hexadecimal, and one line that
    // is no registry syntax at all.
    const std::string damaged = "[Software\\Corvix Interactive\\Lexavant v2.0]\n"
                                "\"Window Width\"=dword:00000320\n"
                                "\"Window Height\"=dword:zz\n"
                                "\x01\x02 not a registry line\n";
    folder.Write("registry.reg", damaged);
    CPlatRegistryStore store(folder.File("registry.reg"));
    CCoreRegistry registry(&store);
    // Damage does not stop the open: the readable value stays usable, and the bad one acts like a
    // missing one.
    ASSERT_EQ(registry.Open(kKey, false), CORE_REGISTRY_OK);
    uint32_t word = 600;
    EXPECT_EQ(registry.GetDword("Window Height", &word), CORE_REGISTRY_READ_FAILED);
    EXPECT_EQ(word, 600u) << "the damaged value is not used";
    ASSERT_EQ(registry.GetDword("Window Width", &word), CORE_REGISTRY_OK);
    EXPECT_EQ(word, 800u);

    EXPECT_EQ(registry.SetDword("Window Height", 600), CORE_REGISTRY_OK);
    const std::vector<std::string> kept = folder.Names("registry.reg.damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(folder.Read(kept[0]), damaged) << "the damaged file is kept";
    // A new store reads what is on disk: the new height, and the width carried over from the
    // damaged file.
    CPlatRegistryStore reread(folder.File("registry.reg"));
    CCoreRegistry again(&reread);
    ASSERT_EQ(again.Open(kKey, false), CORE_REGISTRY_OK);
    ASSERT_EQ(again.GetDword("Window Height", &word), CORE_REGISTRY_OK);
    EXPECT_EQ(word, 600u);
    ASSERT_EQ(again.GetDword("Window Width", &word), CORE_REGISTRY_OK);
    EXPECT_EQ(word, 800u);
}

TEST(CoreRegistry, AnUnwritableFileReportsFailedCreationAndWrites)
{
    CTemporaryFolder folder;
    CPlatRegistryStore store(folder.File("registry.reg"));
    CCoreRegistry registry(&store);
    ASSERT_EQ(registry.Open(kKey, true), CORE_REGISTRY_OK);
    std::filesystem::remove(folder.File("registry.reg"));
    // A directory at the file's path makes writing the file fail, even for a user whom permission
    // bits would not stop.
    std::filesystem::create_directories(folder.File("registry.reg"));
    EXPECT_EQ(registry.SetDword("Window Width", 800), CORE_REGISTRY_WRITE_FAILED);
    EXPECT_EQ(registry.SetString("Language", "USEng"), CORE_REGISTRY_WRITE_FAILED);

    CPlatRegistryStore blocked(folder.File("registry.reg"));
    CCoreRegistry other(&blocked);
    // The same obstacle counts as a failed creation when met while opening a key, and as a failed
    // write when the key is already open.
    EXPECT_EQ(other.Open(kKey, true), CORE_REGISTRY_CREATE_FAILED);
}
