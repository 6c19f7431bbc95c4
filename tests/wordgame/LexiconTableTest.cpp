/*
 * Checks how the full and common word lists are opened from an installation folder, in a plain and
 * a q-as-qu variant, and how their graphs are shared. Each test points the install path at its own
 * temporary folder, writes small lists there when it needs them, and questions the cursors it
 * opens. The loaded graphs outlast a single cursor, so the fixture releases them before and after
 * each test.
 */
#include "wordgame/Lexicon.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/RegistryValue.h"

#include "plat/PlatRegistryStore.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/wordgame/LexiconTestGraphs.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using CursorPointer = std::unique_ptr<CLexiconCursor>;

class LexiconTable : public testing::Test
{
protected:
    void SetUp() override
    {
        // Released first, so that a graph loaded by an earlier test can't answer for this test's
        // folder.
        ReleaseLexiconTable();
        SetInstallPathOverride(m_folder.Path());
    }
    void TearDown() override
    {
        ReleaseLexiconTable();
        ClearInstallPathOverride();
    }

    // Not part of SetUp, because one test needs the lists to be absent at first. "zebra" is only
    // in the full list and "qi" only in the common one, which tells the two apart.
    void WriteLists()
    {
        WriteWordGraph(m_folder, "OrvexNA/NAList.daw", {"cat", "quiz", "zebra"});
        WriteWordGraph(m_folder, "OrvexNA/common.daw", {"cat", "qi"});
    }

    CTemporaryFolder m_folder;
};
} // namespace

TEST_F(LexiconTable, OpensEachListAndVariantFromTheInstallation)
{
    WriteLists();
    CursorPointer full(OpenFullLexicon(kLexiconPlain));
    CursorPointer fullQu(OpenFullLexicon(kLexiconQAsQu));
    CursorPointer common(OpenCommonLexicon(kLexiconPlain));
    CursorPointer commonQu(OpenCommonLexicon(kLexiconQAsQu));
    EXPECT_TRUE(full->IsWord("zebra"));
    EXPECT_TRUE(full->IsWord("quiz"));
    // In this variant q stands for "qu", so "quiz" is found as "qiz" and its plain spelling is
    // not. "qi" has no u after its q and can't be found at all.
    EXPECT_TRUE(fullQu->IsWord("qiz"));
    EXPECT_FALSE(fullQu->IsWord("quiz"));
    EXPECT_FALSE(common->IsWord("zebra"));
    EXPECT_TRUE(common->IsWord("qi"));
    EXPECT_FALSE(commonQu->IsWord("qi"));
    EXPECT_TRUE(commonQu->IsWord("cat"));

    // Loaded once: later cursors share the graph.
    CursorPointer again(OpenFullLexicon(kLexiconPlain));
    EXPECT_EQ(again->Graph(), full->Graph());
    EXPECT_NE(fullQu->Graph(), full->Graph());
}

TEST_F(LexiconTable, AMissingListIsTriedAgainOnTheNextRequest)
{
    testing::internal::CaptureStderr();
    CursorPointer before(OpenFullLexicon(kLexiconPlain));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("NAList.daw"), std::string::npos);
    EXPECT_EQ(before->Graph(), nullptr);
    EXPECT_FALSE(before->IsWord("cat"));

    WriteLists();
    CursorPointer after(OpenFullLexicon(kLexiconPlain));
    EXPECT_TRUE(after->IsWord("cat"));
}

TEST_F(LexiconTable, WithoutAnInstallationPathTheCursorHasNoGraph)
{
    ClearInstallPathOverride();
    // With the override cleared, a path left in the machine's registry could still be found, so
    // that goes too.
    CPlatRegistryStore::Machine().DeleteValue(kLexavantRegistryKey, "Path");
    testing::internal::CaptureStderr();
    CursorPointer cursor(OpenCommonLexicon(kLexiconPlain));
    testing::internal::GetCapturedStderr();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->Graph(), nullptr);
    EXPECT_FALSE(cursor->IsWord("cat"));
}

TEST_F(LexiconTable, CursorsOpenedOnManyThreadsShareOneGraph)
{
    WriteLists();
    constexpr int kThreads = 8;
    std::vector<const uint32_t*> graphs(kThreads);
    // Ints rather than bools: vector<bool> packs its elements into shared words, and threads
    // writing neighbouring ones would race.
    std::vector<int> found(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [t, &graphs, &found]
            {
                // Even threads open the plain variant and odd ones q-as-qu, so both are requested
                // at the same time.
                CursorPointer cursor(OpenFullLexicon(t % 2));
                graphs[t] = cursor->Graph();
                found[t] = cursor->IsWord(t % 2 ? "qiz" : "quiz");
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
    {
        EXPECT_NE(graphs[t], nullptr);
        // Threads 0 and 1 serve as the reference for their variant. Only addresses are compared,
        // as the cursors are gone by now.
        EXPECT_EQ(graphs[t], graphs[t % 2]);
        EXPECT_EQ(found[t], 1);
    }
    EXPECT_NE(graphs[0], graphs[1]);
}
