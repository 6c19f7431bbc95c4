/*
 * Checks how rack tables are read from text and how the evaluator turns them into values for the
 * tiles a player keeps, the leave. Most value tests build an Evaluator from a small table, count
 * the rack and the unseen tiles, and call EvaluateLeaves or its look-ahead variant. They then
 * index m_leaveValue or m_leavePoints with the mask that SubsetOf finds. A mask speaks of the
 * slots of the sorted rack evaluated last, so each lookup must follow its evaluation.
 */
#include "wordgame/RackEvaluator.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/wordgame/ComputerTestSupport.h"
#include "wordgame/GameRules.h"
#include "wordgame/RegistryValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>

namespace
{
struct Evaluator
{
    // No table file is named, so the text given here is the whole table; without text there are no
    // patterns at all.
    explicit Evaluator(const std::string& table = "") : evaluator(nullptr, rules.get())
    {
        std::istringstream in(table);
        evaluator.ReadRackTable(in);
    }

    // The canonical subset holding exactly these letters of the rack last set.
    uint16_t SubsetOf(const std::string& letters) const
    {
        for (int index = 0; index < evaluator.m_subsetCount; ++index)
        {
            // Bit n stands for slot n of the sorted rack. On a rack of fewer than seven tiles the
            // empty slots count as kept, so a mask lacking their bits is passed over.
            const uint16_t subset = evaluator.m_subsets[index];
            if ((subset & evaluator.AbsentSlots()) != evaluator.AbsentSlots())
                continue;
            char held[20];
            evaluator.SubsetLetters(held, subset);
            // The letters must be given in the rack's sorted order with the blank first, such as
            // "aeqz" or "?bq".
            if (held == letters)
                return subset;
        }
        ADD_FAILURE() << "no canonical subset holds " << letters;
        // Only lets the test run on after the failure has been recorded; 0 is not a marker that
        // callers check.
        return 0;
    }

    // Declared before evaluator, whose constructor takes rules.get(): members are built in the
    // order of declaration.
    CRulesHolder rules;
    CRackEvaluator evaluator;
};
} // namespace

TEST(RackTableFile, ReadsKeywordsSortsPatternsAndSkipsWhatItCannotTake)
{
    Evaluator fixture("tilepatterncount 3\n"
                      "tile ba 2.5\n"
                      "tile ? 25\n"
                      "bogus 1 2\n"
                      "tile abcde 9\n"
                      "vcb 7 4 -1.5\n"
                      "vcb 8 0 9\n"
                      "ulessq 6 4 -3\n"
                      "first 2 0.25\n"
                      "no_q_timing 1 2 3\n"
                      "moving_q_pre_endgame_timing 9 4\n"
                      "tile s 8\n"
                      "tile z 10\n"
                      "EmptyBagResults 3 NotEmptyBagResults 1.5 Turnover 0.5\n");
    CRackEvaluator& evaluator = fixture.evaluator;
    // The announced count is a cap. The patterns ba, ? and s fill it, the five-letter abcde takes
    // no place, and z comes too late, so its value stays 0.
    EXPECT_EQ(evaluator.PatternCount(), 3);
    EXPECT_FLOAT_EQ(evaluator.PatternValue("ab"), 2.5f);
    EXPECT_FLOAT_EQ(evaluator.PatternValue("?"), 25.0f);
    EXPECT_FLOAT_EQ(evaluator.PatternValue("s"), 8.0f);
    EXPECT_FLOAT_EQ(evaluator.PatternValue("z"), 0.0f);
    CRackPattern unused{};
    // Starts out non-null, so the null below proves that the failed lookup wrote it. The pattern
    // ba was stored sorted as ab and is found only under that spelling.
    const CRackPattern* entry = &unused;
    EXPECT_FLOAT_EQ(evaluator.PatternValue("ba", &entry), 0.0f);
    EXPECT_EQ(entry, nullptr);
    // Each tile counts, repeats included: 8 + 25 + 8.
    EXPECT_FLOAT_EQ(evaluator.SumOfSingleValues("s?s"), 41.0f);
    EXPECT_FLOAT_EQ(evaluator.m_vcb[7][4], -1.5f);
    EXPECT_FLOAT_EQ(evaluator.m_ulessq[6][4], -3.0f);
    EXPECT_FLOAT_EQ(evaluator.m_first[2], 0.25f);
    EXPECT_FLOAT_EQ(evaluator.m_noQTiming[1][2], 3.0f);
    EXPECT_FLOAT_EQ(evaluator.m_movingQPreEndgameTiming[9], 4.0f);
    // The two results are kept only as their difference, 3 - 1.5.
    EXPECT_FLOAT_EQ(evaluator.m_emptyBagDifference, 1.5f);
    EXPECT_FLOAT_EQ(evaluator.m_turnover, 0.5f);
}

TEST(RackTableFile, ABadNumberEndsTheTableAndAMissingFileLoadsNothing)
{
    // The x stands where a number is due and ends the reading there: a is kept, b is not reached.
    Evaluator fixture("tilepatterncount 2 tile a 1 vcb 7 x 2 tile b 3");
    EXPECT_EQ(fixture.evaluator.PatternCount(), 1);
    EXPECT_FLOAT_EQ(fixture.evaluator.PatternValue("b"), 0.0f);

    CTemporaryFolder folder;
    // Written with another case and another separator than the name asked for below, so the lookup
    // has to bridge both.
    folder.Write("OrvexNA/lxvna.RCK", "tilepatterncount 1 tile q -11.5\n");
    SetInstallPathOverride(folder.Path());
    CRulesHolder rules;
    CRackEvaluator found("\\OrvexNA\\LxvNA.rck", rules.get());
    EXPECT_FLOAT_EQ(found.PatternValue("q"), -11.5f);
    CRackEvaluator missing("\\OrvexNA\\Kuj10NA.rck", rules.get());
    EXPECT_EQ(missing.PatternCount(), 0);
    // The override lives outside this test's objects and would otherwise reach the tests that
    // follow.
    ClearInstallPathOverride();
}

// A table read over another leaves nothing of the first, not even what the second does not name.
TEST(RackTableFile, ReplacingTheTablesClearsWhatTheNewTextLeavesOut)
{
    Evaluator fixture("tilepatterncount 2 tile s 8 tile ? 25 first 7 3 Turnover 1.5 "
                      "no_q_timing 7 7 -4 moving_q_pre_endgame_timing 5 -9");
    // Names a single pattern, so each zero checked below must come from clearing, not from a new
    // value.
    std::istringstream next("tilepatterncount 1 tile s 2");
    fixture.evaluator.ReplaceTables(next, "next");
    EXPECT_EQ(fixture.evaluator.PatternCount(), 1);
    EXPECT_FLOAT_EQ(fixture.evaluator.PatternValue("s"), 2.0f);
    EXPECT_FLOAT_EQ(fixture.evaluator.PatternValue("?"), 0.0f);
    EXPECT_FLOAT_EQ(fixture.evaluator.m_first[7], 0.0f);
    EXPECT_FLOAT_EQ(fixture.evaluator.m_turnover, 0.0f);
    EXPECT_FLOAT_EQ(fixture.evaluator.m_noQTiming[7][7], 0.0f);
    EXPECT_FLOAT_EQ(fixture.evaluator.m_movingQPreEndgameTiming[5], 0.0f);
}

TEST(RackTableFile, ValuesThatAreNotFiniteOrOutOfRangeAreRefusedWithTheirLine)
{
    std::ostringstream errors;
    // The messages go to std::cerr, so its buffer is swapped for the test's own while the table is
    // read.
    std::streambuf* const saved = std::cerr.rdbuf(errors.rdbuf());
    CRulesHolder rules;
    CRackEvaluator evaluator(nullptr, rules.get());
    // Unlike text that is no number, a refused value costs only its own entry. 1e39 is too large
    // for a float, while -2e6 would fit one and is refused by a tighter limit.
    std::istringstream in("tilepatterncount 6\ntile a nan\ntile b inf\ntile c 1e39\n"
                          "tile d -2e6\ntile e 1.5\nTurnover -inf\nfirst 0 1e300\n"
                          "bogus 3\ntile f 2\n");
    evaluator.ReadRackTable(in, "Test.rck");
    // Put back before the checks, and before errors, which owns the other buffer, is destroyed.
    std::cerr.rdbuf(saved);

    EXPECT_EQ(evaluator.PatternCount(), 2) << "the table goes on after a refused value";
    EXPECT_FLOAT_EQ(evaluator.PatternValue("e"), 1.5f);
    EXPECT_FLOAT_EQ(evaluator.PatternValue("f"), 2.0f);
    EXPECT_FLOAT_EQ(evaluator.PatternValue("a"), 0.0f);
    EXPECT_FLOAT_EQ(evaluator.m_turnover, 0.0f);
    EXPECT_FLOAT_EQ(evaluator.m_first[0], 0.0f);
    for (const char* expected :
         {"Test.rck line 2: \"nan\"", "Test.rck line 3: \"inf\"", "Test.rck line 4: \"1e39\"",
          "Test.rck line 5: \"-2e6\"", "Test.rck line 7: \"-inf\"", "Test.rck line 8: \"1e300\"",
          "Test.rck line 9: \"bogus\" is not a keyword"})
        EXPECT_NE(errors.str().find(expected), std::string::npos) << expected << " in\n"
                                                                  << errors.str();
}

TEST(RackTableFile, TableFilesByGameType)
{
    EXPECT_STREQ(RackTableFileFor(0, 15), "\\OrvexNA\\LxvNA.rck");
    EXPECT_STREQ(RackTableFileFor(7, 15), "\\OrvexNA\\LxvNA.rck");
    EXPECT_STREQ(RackTableFileFor(1, 8), "\\OrvexNA\\Kuj8NA.rck");
    EXPECT_STREQ(RackTableFileFor(2, 15), "\\OrvexNA\\Nolb10NA.rck");
    // A type without a table gives null, which the evaluator's constructor accepts in place of a
    // file name.
    EXPECT_EQ(RackTableFileFor(4, 15), nullptr);
}

TEST(RackEvaluator, OnlyCanonicalSubsetsAreValuedAndTheSlotMasksReachThem)
{
    Evaluator fixture("tilepatterncount 1 tile e 1");
    TileCounts rack{};
    CountLetters(rack, "efe");
    TileCounts unseen{};
    CountLetters(unseen, "abcdefghijklmnopqrstuvwxyz");
    fixture.evaluator.EvaluateLeaves(rack, unseen);
    const CRackEvaluator& evaluator = fixture.evaluator;
    EXPECT_STREQ(evaluator.m_rackString, "eef");
    // The rack fills slots 0 to 2, so slots 3 to 6 are absent: 8 + 16 + 32 + 64 = 0x78.
    EXPECT_EQ(evaluator.AbsentSlots(), 0x78);
    bool firstEAlone = false;
    bool secondEAlone = false;
    for (int index = 0; index < evaluator.m_subsetCount; ++index)
    {
        // The 7 picks out the three filled slots. The two e tiles are alike, so only one of the
        // masks 1 and 2 may stand for a single e, and it is the one with the later slot.
        firstEAlone = firstEAlone || (evaluator.m_subsets[index] & 7) == 1;
        secondEAlone = secondEAlone || (evaluator.m_subsets[index] & 7) == 2;
    }
    EXPECT_FALSE(firstEAlone);
    EXPECT_TRUE(secondEAlone);
    // Playing one e clears slot 0 and leaves the e in slot 1, which is the canonical form.
    // Combining both masks clears slots 0 and 1, so only the f, bit 4, remains.
    const uint16_t playedOneE = evaluator.m_slotMask['e'][0];
    EXPECT_EQ(playedOneE, 127 & ~1);
    const uint16_t playedBothE = playedOneE & evaluator.m_slotMask['e'][1];
    EXPECT_EQ(playedBothE & 7, 4);
}

TEST(RackEvaluator, APatternReachesALeaveOnceAndDrawsAddTheUnseenAverage)
{
    Evaluator fixture("tilepatterncount 2 tile e 1 tile ef 3");
    TileCounts rack{};
    CountLetters(rack, "eefgh");
    TileCounts unseen{};
    CountLetters(unseen, "eeeeaaaaaaaaaaaaaaaaaaaaaa");
    fixture.evaluator.EvaluateLeaves(rack, unseen);
    // S = 4 unseen e at 1 point, over U = 26 unseen tiles.
    const float perDraw = 4.0f / 26.0f;
    // The pattern e counts once although two are kept, and five draws refill the rack: 1 + 5 *
    // 4/26, about 1.77.
    EXPECT_NEAR(fixture.evaluator.m_leaveValue[fixture.SubsetOf("ee")], 1 + 5 * perDraw, 1e-5);
    EXPECT_NEAR(fixture.evaluator.m_leaveValue[fixture.SubsetOf("eef")], 1 + 3 + 4 * perDraw, 1e-5);
    EXPECT_NEAR(fixture.evaluator.m_leaveValue[fixture.SubsetOf("gh")], 5 * perDraw, 1e-5);
    // Nothing is kept, so the value is the average of seven draws alone.
    EXPECT_NEAR(fixture.evaluator.m_leaveValue[fixture.SubsetOf("")], 7 * perDraw, 1e-5);
}

TEST(RackEvaluator, ALeaveThatEmptiesTheBagGetsTheEmptyBagDifference)
{
    // Each drawn tile is worth 1, and emptying the bag adds 5 - 1 = 4.
    Evaluator fixture("EmptyBagResults 5 NotEmptyBagResults 1 Turnover 1");
    TileCounts rack{};
    CountLetters(rack, "abcdefg");
    TileCounts unseen{};
    CountLetters(unseen, "hijklmnopq");
    fixture.evaluator.EvaluateLeaves(rack, unseen);
    // Ten unseen: three in the bag. Keeping three draws four, which empties it.
    EXPECT_NEAR(fixture.evaluator.m_leaveValue[fixture.SubsetOf("abc")], 4 + 4, 1e-5);
    // Two draws leave one tile in the bag, so the difference is not added.
    EXPECT_NEAR(fixture.evaluator.m_leaveValue[fixture.SubsetOf("abcde")], 2, 1e-5);
    // Drawing exactly the last three tiles already counts as emptying the bag.
    EXPECT_NEAR(fixture.evaluator.m_leaveValue[fixture.SubsetOf("abcd")], 4 + 3, 1e-5);
}

TEST(RackEvaluator, WithSevenOrFewerUnseenPlayingOutIsWorthTwiceTheUnseenPoints)
{
    // The 30 points for z must not show up in any result below, since this few unseen tiles put
    // the table out of play.
    Evaluator fixture("tilepatterncount 1 tile z 30");
    TileCounts rack{};
    CountLetters(rack, "qzae");
    TileCounts unseen{};
    CountLetters(unseen, "kxbb");
    fixture.evaluator.EvaluateLeaves(rack, unseen);
    const float unseenPoints = 5 + 8 + 3 + 3;
    EXPECT_FLOAT_EQ(fixture.evaluator.m_leaveValue[fixture.SubsetOf("")], 2 * unseenPoints);
    // Keeping tiles costs the 19 unseen points and twice the points held: -19 - 2 * (10 + 10) =
    // -59.
    EXPECT_FLOAT_EQ(fixture.evaluator.m_leaveValue[fixture.SubsetOf("qz")], -unseenPoints - 2 * 20);
    // The plain sum of the tiles kept: 1 + 1 + 10 + 10.
    EXPECT_EQ(fixture.evaluator.m_leavePoints[fixture.SubsetOf("aeqz")], 22);
}

TEST(RackEvaluator, TheBalanceIsTheExpectedTableValueAfterTheDraw)
{
    // The first index is the number of tiles held and the second the consonants among them: seven
    // consonants cost 10, six with one vowel cost 4.
    Evaluator fixture("vcb 7 7 -10 vcb 7 6 -4");
    TileCounts rack{};
    CountLetters(rack, "bcdfghj");
    TileCounts unseen{};
    CountLetters(unseen, "aaaaakkkkkkkkkkkkkkk");
    fixture.evaluator.EvaluateLeaves(rack, unseen);
    // 5 vowels and 15 consonants unseen; the empty leave draws seven of them.
    auto choose = [](int n, int k)
    {
        double result = 1;
        for (int i = 0; i < k; ++i)
            result = result * (n - i) / (i + 1);
        return result;
    };
    const double all = choose(20, 7);
    // Of the 77,520 draws of seven, 6,435 hold no vowel and 25,025 hold one, which gives about
    // -2.12. Other draws have no entry and add nothing.
    const double empty = -10 * choose(15, 7) / all - 4 * choose(15, 6) * 5 / all;
    const double fourKept =
        -10 * choose(15, 3) / choose(20, 3) - 4 * choose(15, 2) * 5 / choose(20, 3);
    // Values are measured against the empty leave, so the result is about -5.83 + 2.12 = -3.71.
    EXPECT_NEAR(fixture.evaluator.m_leaveValue[fixture.SubsetOf("bcdf")], fourKept - empty, 1e-4);
    // A full rack draws nothing, so its -10 is certain and only the empty leave's share is taken
    // off.
    EXPECT_NEAR(fixture.evaluator.m_leaveValue[fixture.SubsetOf("bcdfghj")], -10 - empty, 1e-4);
}

TEST(RackEvaluator, QWithoutUAndUWithAnUnseenQ)
{
    Evaluator fixture("tilepatterncount 1 tile qu 16 ulessq 5 2 -6 ulessq 4 2 -4");
    TileCounts rack{};
    CountLetters(rack, "qabcdeu");
    TileCounts unseen{};
    CountLetters(unseen, "uuxxxxxxxxxxxxxxxxxq");
    fixture.evaluator.EvaluateLeaves(rack, unseen);
    // S gains ulessq[4][2] once: -4 spread over 20 unseen per tile drawn.
    const float perDraw = -4.0f / 20;
    // The q is kept without its u and five tiles are drawn, which selects the entry -6; the draws
    // add 5 * -0.2, for -7 in all.
    EXPECT_NEAR(fixture.evaluator.m_leaveValue[fixture.SubsetOf("aq")], -6 + 5 * perDraw, 1e-5);
    // One q among 20 unseen tiles is drawn with chance 5/20, and it would bring 16 for qu plus 4:
    // 5 - 1 = 4.
    EXPECT_NEAR(fixture.evaluator.m_leaveValue[fixture.SubsetOf("au")],
                (16 + 4) * 5.0f / 20 + 5 * perDraw, 1e-5);
    // The kept pair earns 16 at once, and the q still unseen adds its 5 as before: 16 + 5 - 1 =
    // 20.
    EXPECT_NEAR(fixture.evaluator.m_leaveValue[fixture.SubsetOf("qu")],
                16 + 20 * 5.0f / 20 + 5 * perDraw, 1e-5);
}

TEST(RackEvaluator, ChoosesTheTilesToThrowBack)
{
    struct Case
    {
        const char* rack;
        const char* thrown;
        const char* kept;
    };
    // Thrown tiles appear in the order ChooseExchange writes them, as in "abbcda", while the kept
    // ones follow the sorted rack. Together they make up the whole rack, and the first case shows
    // that throwing nothing is a valid choice.
    const Case cases[] = {
        {"aeinrst", "", "aeinrst"}, {"aabbcde", "abbcda", "e"}, {"?aeioqu", "ioqu", "?ae"},
        {"eeeesst", "eees", "est"}, {"rsxzzzz", "zzzr", "sxz"},
    };
    for (const Case& test : cases)
    {
        // Built without table text, so no pattern value sways these choices.
        Evaluator fixture;
        TileCounts rack{};
        CountLetters(rack, test.rack);
        TileCounts unseen{};
        CountLetters(unseen, "abcdefghijklmnopqrstuvwxyz");
        fixture.evaluator.EvaluateLeaves(rack, unseen);
        char thrown[20];
        // Returns the mask of the tiles to keep and writes the others to the buffer.
        const uint16_t kept =
            fixture.evaluator.ChooseExchange(fixture.evaluator.m_rackString, thrown);
        char keptLetters[20];
        fixture.evaluator.SubsetLetters(keptLetters, kept);
        EXPECT_STREQ(thrown, test.thrown) << test.rack;
        EXPECT_STREQ(keptLetters, test.kept) << test.rack;
    }
}

TEST(RackEvaluator, TheShippedTableValuesLeavesSensibly)
{
    CRulesHolder rules;
    CRackEvaluator evaluator(nullptr, rules.get());
    ASSERT_TRUE(LoadShippedRackTable(&evaluator));
    TileCounts unseen{};
    CountLetters(unseen, "??"
                         "aaaaaaaabbccddddeeeeeeeeeeffggghhiiiiiiiijkllllmmnnnnnooooooooppqrrrrrsss"
                         "stttttuuuuvvwwxyyz");
    // Evaluates the rack afresh on each call, because masks and values belong to the rack
    // evaluated last. The leave must be spelled in sorted order.
    auto value = [&](const char* rackLetters, const char* leave)
    {
        TileCounts rack{};
        CountLetters(rack, rackLetters);
        evaluator.EvaluateLeaves(rack, unseen);
        for (int index = 0; index < evaluator.m_subsetCount; ++index)
        {
            char held[20];
            evaluator.SubsetLetters(held, evaluator.m_subsets[index]);
            if (std::string(held) == leave &&
                (evaluator.m_subsets[index] & evaluator.AbsentSlots()) == evaluator.AbsentSlots())
                return evaluator.m_leaveValue[evaluator.m_subsets[index]];
        }
        // Any comparison with NaN is false, so a leave that is not found fails its check.
        return NAN;
    };
    // Only the order of two leaves is compared, so the shipped numbers may change as long as these
    // preferences hold.
    EXPECT_GT(value("?aeinst", "?s"), value("?aeinst", "st"));
    EXPECT_GT(value("aeinrst", "ers"), value("aeinrst", "ai"));
    EXPECT_LT(value("aeiiouv", "aeiiou"), value("aeiiouv", "e"));
    EXPECT_LT(value("qaeeilt", "q"), value("qaeeilt", "l"));
    EXPECT_GT(value("quaaeil", "qu"), value("quaaeil", "q"));
}

TEST(RackEvaluator, TheLookAheadValuesAStrandedQAndABlankThatMustStandForU)
{
    Evaluator fixture("tilepatterncount 3 tile q -10 tile ? 20 tile qu 16");
    TileCounts rack{};
    CountLetters(rack, "q?bcdfg");
    TileCounts unseen{};
    // Neither u nor x has a single-tile value, so S is 0 over 20 unseen tiles and the lone q gets
    // (0 - 20) / 20 = -1, not the -10 of the table.
    CountLetters(unseen, "uuuuxxxxxxxxxxxxxxxx");
    fixture.evaluator.EvaluateLeavesForLookAhead(rack, unseen);
    // No q unseen: the q alone is worth (S - U) / U, but never more than -1.
    EXPECT_FLOAT_EQ(fixture.evaluator.m_leaveValue[fixture.SubsetOf("q")], -1.0f);
    EXPECT_FLOAT_EQ(fixture.evaluator.m_leaveValue[fixture.SubsetOf("?")], 20.0f);
    // The blank scores nothing: 0 + 3 + 10.
    EXPECT_EQ(fixture.evaluator.m_leavePoints[fixture.SubsetOf("?bq")], 13);

    // Now the q is among the unseen tiles and no u is, which raises the blank from 20 to 22 below.
    CountLetters(unseen, "qxxxxxxxxxxxxxxxxxxx");
    fixture.evaluator.EvaluateLeavesForLookAhead(rack, unseen);
    // The q is unseen and no u is: a blank may have to be the u.
    EXPECT_FLOAT_EQ(fixture.evaluator.m_leaveValue[fixture.SubsetOf("?")], 16.0f + 6.0f);
    // Its superset adds the q alone, again at -1.
    EXPECT_FLOAT_EQ(fixture.evaluator.m_leaveValue[fixture.SubsetOf("?q")], 22.0f - 1.0f);
}
