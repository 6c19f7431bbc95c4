/*
 * Checks the rack evaluator's subset tables. Random move scores are recorded per leave,
 * BuildSubsetTables turns them into tables, and CPlanOracle works out the same plans by memoised
 * recursion over letter strings, so that the two can be compared for each set of tiles and number
 * of turns. Subsets are bit masks over seven rack slots, and the slots a short rack lacks count as
 * set bits. The order of calls matters: InitSubsets for the rack, then m_currentSubset and
 * RecordSubsetScore for each move, then BuildSubsetTables. The later tests use small racks whose
 * spreads can be added up by hand.
 */
#include "tests/wordgame/ComputerTestSupport.h"
#include "wordgame/RackEvaluator.h"
#include "wordgame/SubtractiveRng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace
{
// The cost of ending a plan with tiles still held. It jumps as soon as one point is left: 0 points
// cost 0, 1 point costs 26 and 4 points cost 32, so going out beats keeping a cheap tile unless
// the score makes up for it.
int Penalty(int pointsLeft)
{
    return pointsLeft != 0 ? 2 * (12 + pointsLeft) : 0;
}

std::string Letters(const CRackEvaluator& evaluator, uint16_t subset)
{
    char text[20];
    evaluator.SubsetLetters(text, subset);
    return text;
}

// The rack letters that a leave does not hold.
std::string Without(std::string from, const std::string& taken)
{
    // Takes one copy per letter, so "aabbc" without "ab" is "abc", and the remaining letters keep
    // their order. Each taken letter must be present: a failed find gives npos, and erase would
    // then throw.
    for (char c : taken)
        from.erase(from.find(c), 1);
    return from;
}

uint16_t SubsetOf(const CRackEvaluator& evaluator, const std::string& letters)
{
    for (int index = 0; index < evaluator.m_subsetCount; ++index)
    {
        const uint16_t subset = evaluator.m_subsets[index];
        // Only masks with every absent slot set are compared, because the tables are read under
        // those masks when the rack has fewer than seven tiles.
        if ((subset & evaluator.AbsentSlots()) == evaluator.AbsentSlots() &&
            Letters(evaluator, subset) == letters)
            return subset;
    }
    // The failure does not stop the test, so a caller goes on with mask 0 and may report further
    // mismatches that follow from this one.
    ADD_FAILURE() << "no subset holds " << letters;
    return 0;
}

// Every plan of at most k moves, written out over letter multisets: the best ranked total.
class CPlanOracle
{
public:
    CPlanOracle(const std::map<std::string, int>& best, const CGameRules* rules)
        : m_best(best), m_rules(rules)
    {
    }

    // Takes the better of stopping now, which costs the penalty for the tiles held, and playing
    // any scored set and ranking what remains with one turn fewer. With "ab" worth 4 points,
    // stopping ranks -32; playing "a" for 5 and then stopping with the 3-point b ranks 5 - 30 =
    // -25.
    int Rank(const std::string& tiles, int turns)
    {
        const std::string key = tiles + "/" + std::to_string(turns);
        if (auto found = m_memo.find(key); found != m_memo.end())
            return found->second;
        int points = 0;
        for (char c : tiles)
            points += m_rules->m_letterValue[static_cast<int>(c)];
        int rank = -Penalty(points);
        if (turns > 0)
        {
            for (const auto& [played, score] : m_best)
            {
                // A score of 0 stands for no recorded move. The turn count falls with each call,
                // which bounds the recursion.
                if (score != 0 && Contains(tiles, played))
                    rank = std::max(rank, score + Rank(Without(tiles, played), turns - 1));
            }
        }
        return m_memo[key] = rank;
    }

private:
    static bool Contains(const std::string& tiles, const std::string& part)
    {
        // std::includes respects repeated letters, so "aab" contains "aa" but not "abb". It needs
        // both strings sorted, which is why Without must keep the order.
        return std::includes(tiles.begin(), tiles.end(), part.begin(), part.end());
    }

    // Held by reference, so the map must outlive the oracle. Memoised ranks would go stale if its
    // scores changed between calls to Rank.
    const std::map<std::string, int>& m_best;
    const CGameRules* m_rules;
    std::map<std::string, int> m_memo;
};
} // namespace

TEST(EndgameSubsetTables, TurnTablesRankEveryPlanAsAnExhaustiveSearchDoes)
{
    CRulesHolder rules;
    // One generator serves all racks and trials, so each trial draws different scores while the
    // whole run stays repeatable.
    CSubtractiveRng rng(5);
    // The racks range from four to seven tiles, some with repeated letters, so both absent slots
    // and equal tiles in different slots are covered.
    for (const char* rackLetters : {"abcd", "aabbc", "eeefgkz", "abcdefg", "aaabbbc"})
    {
        for (int trial = 0; trial < 4; ++trial)
        {
            CRackEvaluator evaluator(nullptr, rules.get());
            TileCounts rack{};
            CountLetters(rack, rackLetters);
            evaluator.InitSubsets(rack);
            std::map<std::string, int> best;
            std::map<std::string, int> recorded;
            std::map<std::string, int> second;
            for (int index = 0; index < evaluator.m_subsetCount; ++index)
            {
                const uint16_t leave = evaluator.m_subsets[index];
                // Mask 127 keeps the whole rack, so it is no play at all. About a third of the
                // other leaves are also passed over, which gives the tables sets that have no
                // move.
                if ((leave & evaluator.AbsentSlots()) != evaluator.AbsentSlots() || leave == 127 ||
                    rng.Next() % 3 == 0)
                    continue;
                const std::string played =
                    Without(evaluator.m_rackString, Letters(evaluator, leave));
                // The score is filed by the leave, while the maps here are keyed by the tiles
                // played, so the current subset has to be set before each recording.
                evaluator.m_currentSubset = leave;
                const int moves = 1 + static_cast<int>(rng.Next() % 2);
                for (int move = 0; move < moves; ++move)
                {
                    const int score = 1 + static_cast<int>(rng.Next() % 40);
                    evaluator.RecordSubsetScore(score);
                    // Keeps the two highest scores whichever comes first: 12 then 30, or 30 then
                    // 12, both end with best 30 and second 12. Two equal scores leave second equal
                    // to best.
                    if (score > best[played])
                    {
                        second[played] = best[played];
                        best[played] = score;
                    }
                    else
                        second[played] = std::max(second[played], score);
                }
                recorded[played] = moves;
            }
            evaluator.BuildSubsetTables(1, false);

            CPlanOracle oracle(best, rules.get());
            for (int index = 0; index < evaluator.m_subsetCount; ++index)
            {
                const uint16_t set = evaluator.m_subsets[index];
                if ((set & evaluator.AbsentSlots()) != evaluator.AbsentSlots())
                    continue;
                const std::string tiles = Letters(evaluator, set);
                // Each move plays at least one tile, so seven turns can empty a full rack. The
                // eighth checks that a spare turn changes nothing.
                for (int turns = 0; turns <= 8; ++turns)
                {
                    // Score and points left are compared only as one rank, since different plans
                    // may tie on it with different parts.
                    const int rank = evaluator.m_ownTurnScore[set][turns] -
                                     Penalty(evaluator.m_ownTurnLeft[set][turns]);
                    ASSERT_EQ(rank, oracle.Rank(tiles, turns))
                        << rackLetters << " " << tiles << " turns " << turns;
                }
                // Played sets: one recorded move marks an only move.
                if (auto found = best.find(tiles); found != best.end() && found->second != 0)
                {
                    int points = 0;
                    for (char c : tiles)
                        points += rules.get()->m_letterValue[static_cast<int>(c)];
                    // With one move, the margin over a second move is replaced by the score plus
                    // twice the points of the set: "ab" for 20 gives 2 * 4 + 20 = 28. With moves
                    // of 30 and 12 it is the difference, 18.
                    if (second[tiles] == 0)
                    {
                        EXPECT_EQ(evaluator.m_secondScore[set], 2 * points + found->second)
                            << tiles;
                        EXPECT_EQ(evaluator.m_onlyMove[set], 1) << tiles;
                    }
                    else
                        EXPECT_EQ(evaluator.m_secondScore[set], found->second - second[tiles])
                            << tiles;
                }
            }
        }
    }
}

TEST(EndgameSubsetTables, UnplayableTilesKeepTheirPointsAndNobodyGoingOutComparesWhatIsLeft)
{
    CRulesHolder rules;
    CRackEvaluator evaluator(nullptr, rules.get());
    TileCounts rack{};
    CountLetters(rack, "xy");
    evaluator.InitSubsets(rack);
    // Side 0 fills the opponent's tables and side 1 our own. The opponent's must survive the
    // second InitSubsets, as the expectations below read both.
    evaluator.BuildSubsetTables(0, false);
    CountLetters(rack, "ab");
    evaluator.InitSubsets(rack);
    evaluator.BuildSubsetTables(1, false);
    for (int turns = 0; turns <= 8; ++turns)
    {
        EXPECT_EQ(evaluator.m_ownTurnLeft[127][turns], 4);
        EXPECT_EQ(evaluator.m_oppTurnLeft[127][turns], 12);
        EXPECT_EQ(evaluator.m_ownTurnScore[127][turns], 0);
    }
    int32_t a = 0;
    int32_t b = 0;
    // Neither side has a move, so each loses just its own tiles: 4 for "ab" against 12 for "xy", a
    // spread of 8.
    EXPECT_EQ(evaluator.PairSpread(127, 127, &a, &b), -4 + 12);
}

TEST(EndgameSubsetTables, ShortRacksCountTheirAbsentSlotsAsHeldAndGoingOutWins)
{
    CRulesHolder rules;
    CRackEvaluator evaluator(nullptr, rules.get());
    TileCounts rack{};
    CountLetters(rack, "kx");
    evaluator.InitSubsets(rack);
    evaluator.BuildSubsetTables(0, false);
    CountLetters(rack, "ab");
    evaluator.InitSubsets(rack);
    EXPECT_EQ(evaluator.AbsentSlots(), 0x7C);
    // A leave of only the absent slots holds no real tile, so this records "ab" as played out for
    // 20. The two tiles take bits 0 and 1, which leaves bits 2 to 6, or 0x7C.
    evaluator.m_currentSubset = evaluator.AbsentSlots();
    evaluator.RecordSubsetScore(20);
    evaluator.BuildSubsetTables(1, false);
    EXPECT_EQ(evaluator.m_ownTurnScore[127][1], 20);
    EXPECT_EQ(evaluator.m_ownTurnLeft[127][1], 0);
    int32_t a = 0;
    int32_t b = 0;
    // Going out in one move: 20, plus twice the opponent's 13 points still on the rack.
    EXPECT_EQ(evaluator.PairSpread(127, 127, &a, &b), 20 + 2 * 13);
    // The current subset is now the whole rack, and the spread must agree with PairSpread above:
    // 46.
    evaluator.m_currentSubset = 127;
    EXPECT_EQ(evaluator.CurrentSubsetSpread(&a, &b), 20 + 13 + 13);
}

TEST(EndgameSubsetTables, BlankSubstitutesAndCombinedLeaves)
{
    CRulesHolder rules;
    CRackEvaluator evaluator(nullptr, rules.get());
    TileCounts rack{};
    CountLetters(rack, "?abk");
    evaluator.InitSubsets(rack);
    // Keeping the blank means that "abk" was played for 10. The blank may stand in for any of
    // those letters at the loss of its value: 1 for a, 3 for b and 5 for k.
    evaluator.m_currentSubset = SubsetOf(evaluator, "?");
    evaluator.RecordSubsetScore(10);
    evaluator.BuildSubsetTables(1, false);
    EXPECT_EQ(evaluator.m_bestScore[SubsetOf(evaluator, "abk")], 10);
    EXPECT_EQ(evaluator.m_bestScore[SubsetOf(evaluator, "?bk")], 10 - 1);
    EXPECT_EQ(evaluator.m_bestScore[SubsetOf(evaluator, "?ak")], 10 - 3);
    EXPECT_EQ(evaluator.m_bestScore[SubsetOf(evaluator, "?ab")], 10 - 5);

    CountLetters(rack, "aabcde");
    evaluator.InitSubsets(rack);
    const uint16_t afterAb = SubsetOf(evaluator, "acde");
    const uint16_t afterAc = SubsetOf(evaluator, "abde");
    // Playing "ab" and then "ac" uses up both a's of "aabcde". Just taking the letters common to
    // the two leaves would wrongly keep one and give "ade".
    EXPECT_EQ(Letters(evaluator, evaluator.CombineLeaves(afterAb, afterAc)), "de");
    EXPECT_EQ(evaluator.MultisetSum(SubsetOf(evaluator, "a"), SubsetOf(evaluator, "ab")),
              SubsetOf(evaluator, "aab"));
    // The absent slot is added to the difference because SubsetOf returns masks that have it set.
    EXPECT_EQ(
        evaluator.CanonicalDifference(SubsetOf(evaluator, "aabcde"), SubsetOf(evaluator, "a")) |
            evaluator.AbsentSlots(),
        SubsetOf(evaluator, "abcde"));
}
