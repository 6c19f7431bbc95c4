/*
 * Checks how rack evaluators share the parsed table of one file. Both tests write a small table
 * into a temporary folder and point the install path there, so that the evaluators'
 * installation-relative name finds it, and clear that override at the end because it reaches
 * beyond the test. One test compares table pointers and values before and after the file is
 * rewritten; the other has threads construct evaluators while the file is swapped under them.
 */
#include "tests/support/TemporaryFolder.h"
#include "wordgame/GameRules.h"
#include "wordgame/RackEvaluator.h"
#include "wordgame/RegistryValue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// Evaluators of one file share one parsed table until the file changes; one that holds the old
// table keeps reading it, and sharing leaves each evaluator's valuations its own.
TEST(RackTableFile, EvaluatorsOfOneFileShareItsTableUntilTheFileChanges)
{
    CTemporaryFolder folder;
    folder.Write("OrvexNA/LxvNA.rck", "tilepatterncount 1 tile q -11.5 Turnover 0.5\n");
    SetInstallPathOverride(folder.Path());
    CGameRulesPtr rules(CreateStandardRulesB());
    CRackEvaluator first("\\OrvexNA\\LxvNA.rck", rules.get());
    CRackEvaluator second("\\OrvexNA\\LxvNA.rck", rules.get());
    ASSERT_NE(first.Table(), nullptr);
    EXPECT_EQ(first.Table().get(), second.Table().get());
    EXPECT_EQ(first.Table().get(), SharedRackTable(folder.File("OrvexNA/LxvNA.rck")).get());

    TileCounts rack{};
    CountLetters(rack, "qaeiost");
    TileCounts unseen{};
    CountLetters(unseen, "aabcdeeefghiijklmnnoopqrrssttuuvwxyz");
    // The second evaluator runs twice on the same rack: valuations added up in a shared place, or
    // carried from call to call, would make it differ from the first.
    first.EvaluateLeaves(rack, unseen);
    second.EvaluateLeaves(rack, unseen);
    second.EvaluateLeaves(rack, unseen);
    for (int subset = 0; subset < CRackEvaluator::kSubsets; ++subset)
        ASSERT_EQ(first.m_leaveValue[subset], second.m_leaveValue[subset]) << subset;

    folder.Write("OrvexNA/LxvNA.rck", "tilepatterncount 2 tile q -9 tile s 8\n");
    CRackEvaluator third("\\OrvexNA\\LxvNA.rck", rules.get());
    EXPECT_NE(third.Table().get(), first.Table().get());
    EXPECT_FLOAT_EQ(third.PatternValue("q"), -9.0f);
    EXPECT_FLOAT_EQ(third.PatternValue("s"), 8.0f);
    // The new text has no Turnover, so 0 here shows that the old table's 0.5 was not carried over.
    EXPECT_FLOAT_EQ(third.m_turnover, 0.0f);
    EXPECT_FLOAT_EQ(first.PatternValue("q"), -11.5f);
    EXPECT_FLOAT_EQ(first.m_turnover, 0.5f);
    ClearInstallPathOverride();
}

// Players made on several threads while the file is replaced each get one whole table, and the
// tables they drop are freed while others still read theirs.
TEST(RackTableFile, ThreadsShareTheTableWhileTheFileIsReplaced)
{
    CTemporaryFolder folder;
    // The texts differ in both values, so a table pieced together from the two, such as q -11.5
    // with s 6.25, matches neither allowed pair.
    const std::string texts[2] = {"tilepatterncount 2 tile q -11.5 tile s 8\n",
                                  "tilepatterncount 2 tile q -9 tile s 6.25\n"};
    folder.Write("OrvexNA/LxvNA.rck", texts[0]);
    SetInstallPathOverride(folder.Path());
    CGameRulesPtr rules(CreateStandardRulesB());
    std::atomic<bool> stop = false;
    std::atomic<int> mixed = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back(
            [&]
            {
                while (!stop)
                {
                    CRackEvaluator evaluator("\\OrvexNA\\LxvNA.rck", rules.get());
                    const float q = evaluator.PatternValue("q");
                    const float s = evaluator.PatternValue("s");
                    mixed += !((q == -11.5f && s == 8.0f) || (q == -9.0f && s == 6.25f));
                }
            });
    for (int replacement = 1; replacement <= 50; ++replacement)
    {
        // The text is written beside the table and renamed over it, so a reader does not open a
        // half-written table. Replacement 1 brings in texts[1], replacement 50 texts[0].
        folder.Write("next.rck", texts[replacement % 2]);
        std::filesystem::rename(folder.File("next.rck"), folder.File("OrvexNA/LxvNA.rck"));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    stop = true;
    // The threads use the rules and the counters by reference, so they must end before these go.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mixed, 0);
    ClearInstallPathOverride();
}
