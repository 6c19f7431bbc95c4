/*
 * Runs the registry store on real files in a temporary folder, from a clean round trip to files
 * that are damaged or cannot be used. Values go in through one store and are checked through a
 * second one on the same path, or by reading the file itself. A key has to exist before a value
 * can be set under it, either through CreateKey or because the file already holds it. Message
 * boxes are recorded instead of shown, so that the tests can count them and look for the file's
 * name in their text.
 */
#include "plat/PlatRegistryStore.h"

#include "plat/PlatFile.h"

#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
const char* kKey = "Software\\Corvix Interactive\\Lexavant v2.0";

// The bytes of a value as text, with the ending zero that a string value carries.
std::string Text(const CPlatRegistryStore::Value& value)
{
    return std::string(value.data.begin(), value.data.end());
}
} // namespace

TEST(PlatRegistryStore, TypedValuesSurviveAReloadAndIgnoreCase)
{
    CTemporaryFolder folder;
    const std::string file = folder.File("registry.reg");
    {
        CPlatRegistryStore store(file);
        // The key does not exist yet: setting a value fails and does not create it.
        EXPECT_FALSE(store.SetValue(kKey, "Path", PLAT_REG_SZ, "x", 2));
        ASSERT_TRUE(store.CreateKey(kKey));
        // Quotes, a backslash and a tab are what a quoted text format most easily spoils.
        const std::string path = "/opt/lexavant \"quoted\" \\ tab\t";
        ASSERT_TRUE(store.SetValue(kKey, "Path", PLAT_REG_SZ, path.c_str(), path.size() + 1));
        // Four different bytes, so that a wrong byte order shows: they come back as 4, 3, 2, 1.
        const uint32_t number = 0x01020304;
        ASSERT_TRUE(store.SetValue(kKey, "Window Width", PLAT_REG_DWORD, &number, 4));
        const uint8_t blob[] = {0, 255, 7};
        ASSERT_TRUE(store.SetValue(kKey, "Blob", PLAT_REG_BINARY, blob, 3));
    }
    // The first store is gone, so what is found here comes from the file.
    CPlatRegistryStore store(file);
    // Only the deeper key was created, yet its parent exists as well.
    EXPECT_TRUE(store.KeyExists("software\\corvix interactive"));
    CPlatRegistryStore::Value value;
    ASSERT_TRUE(store.QueryValue("SOFTWARE\\Corvix Interactive\\Lexavant V2.0", "path", &value));
    EXPECT_EQ(value.type, PLAT_REG_SZ);
    EXPECT_EQ(Text(value), std::string("/opt/lexavant \"quoted\" \\ tab\t") + '\0');
    ASSERT_TRUE(store.QueryValue(kKey, "Window Width", &value));
    EXPECT_EQ(value.type, PLAT_REG_DWORD);
    EXPECT_EQ(value.data, (std::vector<uint8_t>{4, 3, 2, 1}));
    ASSERT_TRUE(store.QueryValue(kKey, "Blob", &value));
    EXPECT_EQ(value.type, PLAT_REG_BINARY);
    EXPECT_EQ(value.data, (std::vector<uint8_t>{0, 255, 7}));
    EXPECT_TRUE(store.DeleteValue(kKey, "BLOB"));
    EXPECT_FALSE(store.QueryValue(kKey, "Blob", nullptr));
}

TEST(PlatRegistryStore, DamagedLinesAreSkippedAndTheOriginalIsKept)
{
    CTemporaryFolder folder;
    // 0x2a is 42. The value "zz" and the line without a name damage the file, but the good line
    // before them still counts.
    const std::string damaged =
        "[Software\\Game]\n\"Good\"=dword:0000002a\n\"Bad\"=dword:zz\ngarbage\n";
    folder.Write("registry.reg", damaged);
    CRecordedMessageBoxes boxes;
    CPlatRegistryStore store(folder.File("registry.reg"));
    CPlatRegistryStore::Value value;
    ASSERT_TRUE(store.QueryValue("Software\\Game", "Good", &value));
    EXPECT_EQ(value.data[0], 42);
    EXPECT_FALSE(store.QueryValue("Software\\Game", "Bad", nullptr));
    const uint32_t number = 1;
    // This save replaces the file, so the damaged text has to be kept under another name by then.
    ASSERT_TRUE(store.SetValue("Software\\Game", "New", PLAT_REG_DWORD, &number, 4));
    const std::vector<std::string> kept = folder.Names("registry.reg.damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(folder.Read(kept[0]), damaged);
    ASSERT_EQ(boxes.m_boxes.size(), 1u);
    EXPECT_NE(boxes.m_boxes[0].text.find(folder.File(kept[0])), std::string::npos)
        << boxes.m_boxes[0].text;
}

// A settings file the game can neither read nor replace is left as it is; the game runs on its
// defaults or keeps its changes in memory, and the player is told once which file and why.
TEST(PlatRegistryStore, AFileThatCannotBeUsedIsLeftAsItIsAndTheBoxSaysWhy)
{
    const struct
    {
        const char* name;
        const char* form;
        // What the box must say; "%s" becomes the path of the file.
        const char* said;
    } cases[] = {
        {"a named pipe", "pipe", "cannot be read: it is a named pipe, not a file"},
        {"a folder", "folder", "cannot be read: it is a folder, not a file"},
        {"read-only", "read-only", "cannot be saved in \"%s\": it is read-only"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        CTemporaryFolder folder;
        const std::string file = folder.File("registry.reg");
        const std::string form = test.form;
        const std::string kept = "[Software\\Game]\n\"Good\"=dword:0000002a\n";
        // The folder gets something inside it, so it cannot be replaced as an empty one could.
        if (form == "pipe")
            ASSERT_TRUE(PlatMakeNamedPipe(file));
        else if (form == "folder")
            std::filesystem::create_directories(file + "/inside");
        else
        {
            folder.Write("registry.reg", kept);
            std::filesystem::permissions(file, std::filesystem::perms::owner_read);
        }
        CRecordedMessageBoxes boxes;
        CPlatRegistryStore store(file);
        const uint32_t number = 1;
        // Of the three forms only the read-only file can be read, so only there is the value
        // found.
        EXPECT_EQ(store.QueryValue("Software\\Game", "Good", nullptr), form == "read-only");
        EXPECT_FALSE(store.SetValue("Software\\Game", "New", PLAT_REG_DWORD, &number, 4));
        // A second change that fails must not bring up a second box.
        EXPECT_FALSE(store.SetValue("Software\\Game", "Next", PLAT_REG_DWORD, &number, 4));
        ASSERT_EQ(boxes.m_boxes.size(), 1u) << "told once";
        char said[512];
        // Two of the texts have no "%s"; snprintf then ignores the path.
        std::snprintf(said, sizeof said, test.said, file.c_str());
        EXPECT_NE(boxes.m_boxes[0].text.find(file), std::string::npos) << boxes.m_boxes[0].text;
        EXPECT_NE(boxes.m_boxes[0].text.find(said), std::string::npos) << boxes.m_boxes[0].text;
        if (form == "pipe")
            EXPECT_TRUE(std::filesystem::is_fifo(file));
        else if (form == "folder")
            EXPECT_TRUE(std::filesystem::is_directory(file + "/inside"));
        else
            EXPECT_EQ(folder.Read("registry.reg"), kept);
    }
}
