/*
 * Checks the lists of plays that FindBestPlays and FindAllPlays return. For the standard game the
 * expected list is built independently: a callback collects the moves of the generator, duplicates
 * are merged, the pass or exchange is added from a full search, and the sorted result is compared
 * rank by rank. The school rounds use tiny lexicons instead, whose answers can be worked out by
 * hand. A file-wide pointer links the callback to the list being filled, so only one collection
 * can run at a time.
 */
#include "wordgame/BestPlays.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/TileCounts.h"

#include "tests/wordgame/RealInstallation.h"
#include "tests/wordgame/TutorTestInstallation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// A generated move and its value, as the move generator reports it.
struct CListedMove
{
    CMove m_move;
    // Score plus evaluation, the number by which the moves are ranked and compared.
    float m_total;
};

// The callback has no parameter for a context, so the target list is passed through this pointer.
// CollectMove uses it unchecked: it must be set before FindQuickMove starts.
std::vector<CListedMove>* g_collected = nullptr;

// Values every generated move as the static search does, and keeps it.
bool CollectMove(COrvexPlayer* player, const char* word, int32_t start)
{
    // Has to come before GetSearchStats, because the evaluation is read out of the stats taken
    // after this call.
    COrvexMoveGenerator::AddLeaveValue(player, word, start);
    uint32_t stats[11];
    player->Generator().GetSearchStats(stats);
    float evaluation;
    // The slot holds the bits of a float in an unsigned integer. Copying the bytes keeps the
    // value, where a cast would convert the bit pattern as if it were a number.
    std::memcpy(&evaluation, &stats[3], sizeof evaluation);
    CMove move;
    move.Set(word, static_cast<int32_t>(stats[1]), start, stats[0] != 0,
             static_cast<int32_t>(stats[7]), static_cast<int32_t>(stats[8]), stats[10] != 0,
             static_cast<uint8_t>(stats[9]));
    // The slot is unsigned; going through int32_t first keeps the sign of a negative score.
    move.m_score = static_cast<int16_t>(static_cast<int32_t>(stats[2]));
    g_collected->push_back({move, static_cast<float>(move.m_score) + evaluation});
    return false;
}

// The counts per tile are thrown away; only the total that the call returns matters here.
int32_t UnseenBy(const CGameState& game, int32_t seat)
{
    uint16_t counts[kTileCodes];
    return game.GetUnseenTiles(seat, counts);
}

// Every move of the position, best first: each placement once at its best value, and the pass or
// exchange that the search starts from.
std::vector<CListedMove> FullMoveList(const CGameState& game, const CGameRules* rules)
{
    const int32_t seat = game.GetMoveCount() % game.GetPlayerCount();
    COrvexPlayer player(0);
    player.SetStrength(false, 1024, -1, false, true, false);
    player.SetGameState(game, rules, seat);
    std::vector<CListedMove> collected;
    g_collected = &collected;
    player.FindQuickMove(CollectMove);
    // The list is a local of this function, so the pointer is cleared before it can dangle.
    g_collected = nullptr;
    // The key leaves out which letters are blanks. The same word on the same squares with the
    // blank standing for another letter is therefore one placement: of totals 28.0 and 30.5, only
    // the 30.5 stays.
    std::map<std::tuple<std::string, int, int, int>, CListedMove> placements;
    for (const CListedMove& listed : collected)
    {
        const CMove& move = listed.m_move;
        const auto key =
            std::make_tuple(std::string(move.m_word), move.m_line, move.m_start, move.m_across);
        // emplace leaves an entry that is already there untouched, so the better value must be put
        // in by hand. On equal totals the first one found stays.
        auto [place, added] = placements.emplace(key, listed);
        if (!added && place->second.m_total < listed.m_total)
            place->second = listed;
    }
    std::vector<CListedMove> moves;
    for (const auto& [key, listed] : placements)
        moves.push_back(listed);
    // The pass or exchange comes from the search's own list.
    COrvexPlayer opener(0);
    // The settings must match those of the collecting player above, or the two sources would value
    // moves differently and the merged order would mean nothing.
    opener.SetStrength(false, 1024, -1, false, true, false);
    opener.SetGameState(game, rules, seat);
    std::vector<CMove> all(4096);
    const int32_t count = opener.Think(all.data(), nullptr, nullptr, 4096);
    for (int32_t index = 0; index < count; ++index)
    {
        // Placements are skipped here because the collector has already supplied them; taking them
        // again would list them twice.
        if (all[static_cast<size_t>(index)].IsPassOrExchange())
            moves.push_back(
                {all[static_cast<size_t>(index)], all[static_cast<size_t>(index)].m_score +
                                                      all[static_cast<size_t>(index)].m_value});
    }
    // Stable, so moves of equal total keep the order of the map, with the pass or exchange after
    // them.
    std::stable_sort(moves.begin(), moves.end(),
                     [](const CListedMove& a, const CListedMove& b)
                     { return a.m_total > b.m_total; });
    return moves;
}
} // namespace

TEST(BestPlays, EqualTheTopOfTheFullMoveListByScorePlusValue)
{
    CRealInstallation installation;
    CGameRulesPtr rules(CreateStandardRulesB());
    const std::vector<CGameState> positions = SelfPlayPositions(3, rules.get());
    ASSERT_GT(positions.size(), 10u);
    int32_t checked = 0;
    // Takes positions 1, 4, 7 and so on, until five have been checked. Skipped positions do not
    // count towards the five.
    for (size_t index = 1; index < positions.size() && checked < 5; index += 3)
    {
        // A copy, since the search gets a pointer it may write through; the original is needed for
        // the checksum comparison at the end.
        CGameState game = positions[index];
        const int32_t seat = game.GetMoveCount() % 2;
        // The static search decides here; the look-ahead and the endgames have lists of their own.
        if (UnseenBy(game, seat) <= 16)
            continue;
        SCOPED_TRACE("position before move " + std::to_string(game.GetMoveCount()));
        ++checked;
        const std::vector<CListedMove> full = FullMoveList(game, rules.get());
        CMove best[10];
        const int32_t count = FindBestPlays(&game, best, 10);
        ASSERT_EQ(static_cast<int32_t>(std::min<size_t>(10, full.size())), count);
        for (int32_t rank = 0; rank < count; ++rank)
        {
            const CMove& listed = best[rank];
            // Ranks are compared by value, not by move: two moves of equal total may stand in
            // either order. The search through the full list below then makes sure that the move
            // really exists with that score.
            EXPECT_FLOAT_EQ(full[static_cast<size_t>(rank)].m_total,
                            static_cast<float>(listed.m_score) + listed.m_value)
                << rank;
            const bool inFullList = std::any_of(full.begin(), full.end(),
                                                [&](const CListedMove& m) {
                                                    return m.m_move.IsSameMove(listed) &&
                                                           m.m_move.m_score == listed.m_score;
                                                });
            EXPECT_TRUE(inFullList) << listed.m_word;
            // Applying the move completed its record: what the rack keeps.
            if (listed.IsPlacement())
            {
                // For example, a rack of seven tiles with three placed must leave four.
                EXPECT_EQ(static_cast<int32_t>(std::strlen(game.GetRack(seat))) -
                              listed.m_tileCount,
                          listed.GetLeaveCount())
                    << listed.m_word;
            }
        }
        // The position itself is left as it was.
        EXPECT_EQ(positions[index].ComputeChecksum(game.GetMoveCount(), false),
                  game.ComputeChecksum(game.GetMoveCount(), false));
    }
    // Keeps the test from passing without having compared anything, should too many positions be
    // skipped.
    EXPECT_GE(checked, 3);
}

TEST(BestPlays, RoundsWithARequiredWordOrBingosOnlyListNoPassOrExchange)
{
    CTutorTestInstallation installation({"za", "zag"}, {"za"});
    // Variant 0 is the plain round, 1 requires the word "za" and 2 wants bingos only. The rules
    // are created anew each time, so no setting carries over to the next variant.
    for (int32_t variant = 0; variant < 3; ++variant)
    {
        CGameRulesPtr rules(CreateSchoolRules7());
        if (variant == 1)
            std::strcpy(rules->m_requiredWord, "za");
        if (variant == 2)
            rules->m_bingosOnly = 1;
        CGameState game;
        game.Init(rules.get(), 2);
        game.SetInitialRack(0, "zaqvvwx");
        game.SetInitialRack(1, "eeeeeee");
        // Comes after the racks are set and before the search; the other tests here that set racks
        // keep the same order.
        game.ReplayTo(0);
        CMove plays[10];
        const int32_t count = FindBestPlays(&game, plays, 10);
        // With bingos only no placement of this rack is wanted, and the exchange goes too.
        EXPECT_EQ(variant != 2, count > 0) << variant;
        const bool passOrExchange = std::any_of(
            plays, plays + count, [](const CMove& move) { return move.IsPassOrExchange(); });
        EXPECT_EQ(variant == 0, passOrExchange) << variant;
        EXPECT_EQ(count, FindAllPlays(&game, plays, 10));
    }
}

TEST(BestPlays, RoundAnswersLeaveOutWhatWasPlayedAndAreAlphabetical)
{
    CTutorTestInstallation installation({"act", "acts", "cat", "eat", "eta", "tea", "teas", "ate"},
                                        {"cat"});
    CGameRulesPtr rules(CreateSchoolRules3());
    rules->m_minWordLength = 3;
    rules->m_maxWordLength = 4;
    rules->m_targetWords = 20;
    CGameState game;
    game.Init(rules.get(), 1);
    game.SetInitialRack(0, "teac");
    game.ReplayTo(0);
    CMove tea;
    tea.Set("tea", 0, 0, true, -1, -1, false, 3);
    ASSERT_EQ(MOVE_APPLIED, game.PlayMove(&tea));

    CMove answers[20];
    const int32_t count = FindAllPlays(&game, answers, 20);
    std::vector<std::string> words;
    for (int32_t index = 0; index < count; ++index)
        words.emplace_back(answers[index].m_word);
    // "tea" is missing because it has been played, and "acts" and "teas" because the rack "teac"
    // has no s.
    EXPECT_EQ((std::vector<std::string>{"act", "ate", "cat", "eat", "eta"}), words);

    // Every answer goes where the round puts its next word.
    CGameState trial(game);
    // Played on a copy, so the game under test does not move on. The line and start this move has
    // afterwards are the yardstick for all the answers.
    CMove next = answers[0];
    ASSERT_EQ(MOVE_APPLIED, trial.DoMove(&next, nullptr));
    for (int32_t index = 0; index < count; ++index)
    {
        EXPECT_EQ(next.m_line, answers[index].m_line);
        EXPECT_EQ(next.m_start, answers[index].m_start);
        EXPECT_EQ(1, answers[index].m_across);
        EXPECT_EQ(-1, answers[index].m_blank1);
        // All letters come from the rack; no tile on the board is used.
        EXPECT_EQ(answers[index].GetWordLength(), answers[index].m_tileCount);
    }

    // With room for one answer, the alphabetically first must be the one that is kept.
    EXPECT_EQ(1, FindAllPlays(&game, answers, 1));
    EXPECT_STREQ("act", answers[0].m_word);
}

TEST(BestPlays, HookRoundAnswersMarkTheHookAsTheBlank)
{
    CTutorTestInstallation installation({"act", "acts", "fact", "pact", "tact", "actor"}, {"act"});
    CGameRulesPtr rules(CreateSchoolRules6());
    rules->SetPattern1("act");
    rules->SetPattern2("act");
    // Exactly one letter more than "act": this shuts out "act" itself and "actor".
    rules->m_minWordLength = rules->m_maxWordLength = 4;
    rules->m_targetWords = 52;
    CGameState game;
    game.Init(rules.get(), 1);
    game.SetInitialRack(0, "?");
    game.ReplayTo(0);
    CMove answers[52];
    const int32_t count = FindAllPlays(&game, answers, 52);
    ASSERT_EQ(4, count);
    const char* words[] = {"acts", "fact", "pact", "tact"};
    // Index of the added letter in each word: 3 for the s at the end of "acts", 0 for the letter
    // put in front of the others. It is the only tile from the rack, hence a tile count of 1.
    const int32_t blanks[] = {3, 0, 0, 0};
    for (int32_t index = 0; index < count; ++index)
    {
        EXPECT_STREQ(words[index], answers[index].m_word);
        EXPECT_EQ(blanks[index], answers[index].m_blank1);
        EXPECT_EQ(1, answers[index].m_tileCount);
    }
}

// No room for answers, no game and a game type without a list must each give a count of 0 rather
// than fail.
TEST(BestPlays, OtherGameTypesAndEmptyRequestsListNothing)
{
    CTutorTestInstallation installation({"cat"}, {"cat"});
    CGameRulesPtr rules(CreateStandardRulesB());
    CGameState game;
    game.Init(rules.get(), 2);
    CMove plays[4];
    EXPECT_EQ(0, FindAllPlays(&game, plays, 0));
    EXPECT_EQ(0, FindAllPlays(nullptr, plays, 4));
    rules->m_gameType = 9;
    EXPECT_EQ(0, FindAllPlays(&game, plays, 4));
}
