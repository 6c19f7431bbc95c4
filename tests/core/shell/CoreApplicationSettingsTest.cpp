// Settings that no screen can take: the settings files that once overflowed the start-up are
// replayed, and their values are refused for the record's. A home that cannot be written is
// named as such, not taken for another running copy.

#include "core/CoreApplication.h"
#include "core/CoreRegistry.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/core/shell/ShellTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include "plat/PlatFile.h"
#include "plat/PlatRegistryStore.h"
#include "plat/PlatWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
// The key under which an application made with TestRecord("Oversized") keeps its settings. The
// clean-up goes through this name, so the two have to agree.
const char* const kKey = "Software\\Lexavant Tests\\Oversized";

// Lays the file's values over the machine's registry.
void ReplaySettings(const std::string& file)
{
    // The ASSERT macros leave a function with a plain return, so this helper has to stay void.
    std::vector<uint8_t> contents;
    ASSERT_TRUE(PlatReadWholeFile(file, contents)) << file;
    CPlatRegistryKeys keys;
    // The text is parsed in place through a view of `contents`; an empty result is taken as
    // success.
    ASSERT_TRUE(
        PlatParseRegistryText(
            std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()), keys)
            .empty());
    CPlatRegistryStore& store = CPlatRegistryStore::Machine();
    for (const auto& [lowerPath, key] : keys)
    {
        // The key is created before its values are set. The names come from the stored key and
        // entry, and the map's lower-case names go unused.
        ASSERT_TRUE(store.CreateKey(key.name));
        for (const auto& [lowerName, entry] : key.values)
            ASSERT_TRUE(store.SetValue(key.name, entry.first, entry.second.type,
                                       entry.second.data.data(), entry.second.data.size()));
    }
}
} // namespace

TEST(CoreApplicationSettings, SizesAndDepthsNoScreenCanTakeAreRefused)
{
    CRecordedMessageBoxes boxes;
    const std::string fixtures = LEXAVANT_SOURCE_DIR "/tests/fixtures/settings/";
    struct SCase
    {
        const char* file;
        const char* value;
    };
    const SCase cases[] = {{"window-width-2-31.reg", "Window Width"},
                           {"window-height-2-31.reg", "Window Height"}};
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.file);
        CPlatRegistryStore::Machine().DeleteValue(kKey, test.value);
        // The values must be in the registry before Initialize, which reads the settings.
        ReplaySettings(fixtures + test.file);
        CCapturedDebugOutput debug;
        CCoreApplication application;
        const CCoreAppInitRecord record = TestRecord("Oversized");
        ASSERT_TRUE(application.Initialize(&record, nullptr, 0, nullptr));
        // Both sizes are checked for either file: the refused one falls back to the record's
        // value, and the other must not be disturbed by it.
        EXPECT_EQ(application.GetSettings().m_windowWidth, 800u);
        EXPECT_EQ(application.GetSettings().m_windowHeight, 600u);
        const CPlatRect client = application.GetMainWindow()->GetClientRect();
        EXPECT_EQ(client.right - client.left, 800);
        EXPECT_EQ(client.bottom - client.top, 600);
        // The value is 2 to the power of 31, the first that a signed 32-bit number cannot hold, so
        // the message must print it unsigned.
        EXPECT_NE(
            debug.m_text.find(std::string("\"") + test.value + "\" of 2147483648 is out of range"),
            std::string::npos)
            << debug.m_text;
        application.Shutdown();
        // Settings are written back at exit, so the value is deleted after Shutdown; deleted
        // earlier, it could return and reach the next case.
        CPlatRegistryStore::Machine().DeleteValue(kKey, test.value);
    }
    // A refused size is reported in the debug text and does not stop the user with a message box.
    EXPECT_TRUE(boxes.m_boxes.empty());
}

TEST(CoreApplicationSettings, OnlyTheDepthsOfAScreenAreTaken)
{
    CCoreRegistry registry;
    ASSERT_EQ(registry.Open(kKey, true), CORE_REGISTRY_OK);
    for (const uint32_t depth : {0u, 12u, 33u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(depth);
        // Set anew for each pass, because the previous application writes its own depth back when
        // it ends. All four values must give way to the record's 16.
        ASSERT_EQ(registry.SetDword("Window Bit Depth", depth), CORE_REGISTRY_OK);
        CCapturedDebugOutput debug;
        CCoreApplication application;
        const CCoreAppInitRecord record = TestRecord("Oversized");
        ASSERT_TRUE(application.Initialize(&record, nullptr, 0, nullptr));
        EXPECT_EQ(application.GetSettings().m_bitDepth, 16u);
        application.Shutdown();
    }
    registry.Close();
    CPlatRegistryStore::Machine().DeleteValue(kKey, "Window Bit Depth");
}

TEST(CoreApplicationSettings, AHomeThatCannotBeWrittenIsNamed)
{
    CTemporaryFolder folder;
    // A plain file stands where the path needs a folder, so "file/home" cannot be created,
    // whatever rights the test runs with.
    folder.Write("file", "not a folder");
    const std::string home = folder.File("file/home");
    // Copied into a string at once, because setenv may invalidate the pointer that getenv
    // returned.
    const std::string saved = std::getenv("LEXAVANT_HOME") ? std::getenv("LEXAVANT_HOME") : "";
    setenv("LEXAVANT_HOME", home.c_str(), 1);
    CRecordedMessageBoxes boxes;
    {
        // The block ends the application while the variable still names the bad home.
        CCoreApplication application;
        const CCoreAppInitRecord record = TestRecord("Homeless");
        EXPECT_FALSE(application.Initialize(&record, nullptr, 0, nullptr));
    }
    // Restored before the ASSERT below, since a failing ASSERT leaves the test at once and would
    // carry the bad home into later tests.
    setenv("LEXAVANT_HOME", saved.c_str(), 1);
    ASSERT_EQ(boxes.m_boxes.size(), 1u);
    EXPECT_EQ(boxes.m_boxes[0].text,
              "Homeless cannot start: the folder " + home + " cannot be written.");
}
