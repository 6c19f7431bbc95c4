// The settings file shared by several writers: values of other processes survive each save,
// damaged files are each kept under a name of their own, and a save that fails says so.

#include "plat/PlatDebugOutput.h"
#include "plat/PlatRegistryStore.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// Both writer processes and the store that reads back use this key.
const char* kKey = "Software\\Lexavant\\Shared";
// Stays below 256, so that each number fits in the low byte and the check in the first test can
// compare with {n, 0, 0, 0}.
constexpr int kWritesPerProcess = 200;

// Collects debug output for as long as the object lives. The end of its life sets the sink to
// null, so two of these must not overlap: the end of one would cut off the other.
class CCapturedDebugLines : public IPlatDebugSink
{
public:
    CCapturedDebugLines() { PlatSetDebugSink(this); }
    ~CCapturedDebugLines() override { PlatSetDebugSink(nullptr); }
    void Write(const char* text) override { m_text += text; }
    std::string m_text;
};

// Two writers at once, each another process: true when both saved every value.
bool RunTwoWriters(const std::string& file)
{
    std::string command;
    // Each round adds a background command and keeps its process id in a shell variable named
    // after the writer, ending for example in "'first ' 200 & first=$!; ". The blank inside the
    // quotes gives value names such as "first 0".
    for (const char* writer : {"first", "second"})
        command += std::string("timeout 120 '") + REGISTRY_WRITER + "' '" + file + "' '" + kKey +
                   "' '" + writer + " ' " + std::to_string(kWritesPerProcess) + " & " + writer +
                   "=$!; ";
    // Waiting for each id by itself yields that writer's own exit status, so a failed save or a
    // timeout in either makes the result nonzero.
    return std::system((command + "wait $first && wait $second").c_str()) == 0;
}
} // namespace

TEST(PlatRegistrySharing, TwoProcessesWritingAtOnceKeepEveryValueOfBoth)
{
    CTemporaryFolder folder;
    const std::string file = folder.File("registry.reg");
    EXPECT_TRUE(RunTwoWriters(file));

    // A new store sees what is on disk, not what a writer had in memory.
    CPlatRegistryStore reread(file);
    int missing = 0;
    for (const char* prefix : {"first ", "second "})
    {
        for (uint32_t n = 0; n < kWritesPerProcess; ++n)
        {
            CPlatRegistryStore::Value value;
            // A DWORD is kept low byte first: 199 reads back as {199, 0, 0, 0}. Misses are
            // counted, so a failure gives one number and not up to 400 messages.
            if (!reread.QueryValue(kKey, prefix + std::to_string(n), &value) ||
                value.data != std::vector<uint8_t>{uint8_t(n), 0, 0, 0})
                ++missing;
        }
    }
    EXPECT_EQ(missing, 0);
    EXPECT_TRUE(folder.Names("registry.reg.tmp").empty()) << "no temporary file is left";
}

TEST(PlatRegistrySharing, EveryDamagedFileIsKeptAndNoneIsOverwritten)
{
    CTemporaryFolder folder;
    const std::string file = folder.File("registry.reg");
    const uint32_t one = 1;
    const std::string damaged[] = {"[Software\\Game]\nfirst damage\n",
                                   "[Software\\Game]\nsecond damage\n"};
    for (const std::string& text : damaged)
    {
        // Replaces the clean file that the saves of the round before left.
        folder.Write("registry.reg", text);
        CCapturedDebugLines debug;
        CPlatRegistryStore store(file);
        ASSERT_TRUE(store.SetValue("Software\\Game", "Value", PLAT_REG_DWORD, &one, 4));
        EXPECT_NE(debug.m_text.find("was kept as " + file + ".damaged-"), std::string::npos)
            << debug.m_text;
        // A clean file is not kept again.
        ASSERT_TRUE(store.SetValue("Software\\Game", "Other", PLAT_REG_DWORD, &one, 4));
    }
    const std::vector<std::string> kept = folder.Names("registry.reg.damaged-");
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::string> contents = {folder.Read(kept[0]), folder.Read(kept[1])};
    // Nothing is assumed about the order of the names. Sorted by content, "first damage" comes
    // before "second damage", as in the array.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], damaged[0]);
    EXPECT_EQ(contents[1], damaged[1]);
}

TEST(PlatRegistrySharing, AFailedSaveIsReportedAndItsChangeGoesWithTheNextSave)
{
    CTemporaryFolder folder;
    const std::string file = folder.File("registry.reg");
    CPlatRegistryStore store(file);
    ASSERT_TRUE(store.CreateKey(kKey));
    std::filesystem::remove(file);
    // A folder now has the file's name, so the save cannot put a file there.
    std::filesystem::create_directories(file);
    const uint32_t width = 1024, height = 768;
    {
        CCapturedDebugLines debug;
        EXPECT_FALSE(store.SetValue(kKey, "Window Width", PLAT_REG_DWORD, &width, 4));
        EXPECT_NE(debug.m_text.find("the settings were not saved"), std::string::npos)
            << debug.m_text;
    }
    std::filesystem::remove(file);
    ASSERT_TRUE(store.SetValue(kKey, "Window Height", PLAT_REG_DWORD, &height, 4));

    CPlatRegistryStore reread(file);
    CPlatRegistryStore::Value value;
    ASSERT_TRUE(reread.QueryValue(kKey, "Window Width", &value));
    // 1024 is 0x400, low byte first 00 04 00 00. Only the failed call set the width, so the store
    // must have kept it in memory.
    EXPECT_EQ(value.data, (std::vector<uint8_t>{0x00, 0x04, 0, 0}));
    EXPECT_TRUE(reread.QueryValue(kKey, "Window Height", nullptr));
}
