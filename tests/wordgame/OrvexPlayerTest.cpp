/*
 * Checks the computer player and the strength ladder behind its ratings. Positions come from
 * self-play games with fixed seeds or from racks set by hand, and a player must be given one
 * through SetGameState before Think or GetMove is called. The tests then look at the chosen move,
 * the strategy used or, for whole matches between neighbouring ratings, the mean spread.
 */
#include "wordgame/OrvexPlayer.h"
#include "tests/wordgame/RealInstallation.h"
#include "tools/selfplay/SelfPlayGame.h"
#include "wordgame/Event.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/StrengthLadder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// How often, over every residue of the draw, a rating plays the stronger row of its pair.
double ChanceOfUpperRow(int32_t rating)
{
    const int row = StrengthRowAbove(rating);
    // A rating that sits exactly on a row gets a span one larger than a rating between the rows:
    // with 2100 as the next row, 2140 spans 41 and 2120 spans 40.
    const int32_t upper =
        kStrengthLadder[row].m_rating + (kStrengthLadder[row].m_rating == rating ? 1 : 0);
    const uint32_t span = static_cast<uint32_t>(upper - kStrengthLadder[row + 1].m_rating);
    int chosen = 0;
    for (uint32_t value = 0; value < span; ++value)
        chosen += ChooseStrengthRow(rating, value) == row;
    return static_cast<double>(chosen) / span;
}

// Plays one game between two players rated 2140 and keeps a copy of each position the callback
// reports, with its seat. A failed game is reported by EXPECT, since a gtest ASSERT cannot be used
// in a function that returns a value.
std::vector<std::pair<CGameState, int>> SelfPlayPositions(uint32_t seed, CGameRules* rules)
{
    std::vector<std::pair<CGameState, int>> positions;
    const int32_t ratings[2] = {2140, 2140};
    CSelfPlayGame game;
    PlaySelfPlayGame(
        ratings, seed, &game,
        [&](const CGameState& position, int32_t seat) { positions.emplace_back(position, seat); },
        rules);
    EXPECT_EQ(game.m_error, "");
    return positions;
}

// Only the total is wanted; the counts per letter are filled in and thrown away.
int32_t UnseenBy(const CGameState& game, int32_t seat)
{
    uint16_t counts[kTileCodes];
    return game.GetUnseenTiles(seat, counts);
}

// Builds a new player for each call, so no player state carries over from one position to the
// next.
CMove BestMove(const CGameState& game, CGameRules* rules, int32_t seat, int32_t rating)
{
    std::unique_ptr<COrvexPlayer> player(CreateOrvexPlayer(rating, 0));
    player->SetGameState(game, rules, seat);
    CMove best;
    EXPECT_EQ(player->Think(&best, nullptr, nullptr, 1), 1);
    return best;
}
} // namespace

TEST(StrengthLadder, RatingsMixTheirTwoRowsInProportion)
{
    EXPECT_EQ(StrengthRowAbove(2140), 0);
    EXPECT_EQ(ChanceOfUpperRow(2140), 1.0);
    EXPECT_EQ(ChanceOfUpperRow(2139), 1.0);
    // Between two rows the upper one is drawn (rating - lower + 1) times in (upper - lower): 2100
    // gives 1 in 40, 2120 gives 21 in 40 and 2139 gives all 40.
    EXPECT_DOUBLE_EQ(ChanceOfUpperRow(2100), 1.0 / 40);
    EXPECT_DOUBLE_EQ(ChanceOfUpperRow(2120), 21.0 / 40);
    EXPECT_EQ(StrengthRowAbove(132), 22);
    EXPECT_DOUBLE_EQ(ChanceOfUpperRow(132), 1.0 / 145);
    EXPECT_EQ(StrengthRowAbove(1800), 6);
    EXPECT_EQ(ChanceOfUpperRow(1944), 1.0);

    std::unique_ptr<COrvexPlayer> low(CreateOrvexPlayer(50, 0));
    std::unique_ptr<COrvexPlayer> high(CreateOrvexPlayer(9000, 0));
    EXPECT_EQ(low->GetRating(), 132);
    EXPECT_EQ(high->GetRating(), 2140);
}

TEST(OrvexPlayer, SampleModePlaysThePickLoweredToTheListAndSkipsPasses)
{
    CMove sample[4];
    sample[0].Set("ab", 7, 7, true, -1, -1, false, 2);
    sample[1].InitTiles("");
    sample[2].Set("cd", 7, 7, true, -1, -1, false, 2);
    sample[3].InitTiles("");
    // The last argument is the pick, the one before it the length of the list. Pick 5 of 4 entries
    // is lowered to index 3, a pass, and moves down to 2; with 2 entries it is lowered to 1, also
    // a pass, and ends at 0.
    EXPECT_EQ(ChooseSampleEntry(sample, 4, 5), 2);
    EXPECT_EQ(ChooseSampleEntry(sample, 4, 2), 2);
    EXPECT_EQ(ChooseSampleEntry(sample, 2, 5), 0);
    EXPECT_EQ(ChooseSampleEntry(sample, 4, 0), 0);
    sample[0].InitTiles("");
    // With nothing but passes the search stops at entry 0 instead of running off the front.
    EXPECT_EQ(ChooseSampleEntry(sample, 2, 1), 0);
    // An exchange names tiles, so it does not count as a pass and may be picked.
    sample[1].InitTiles("qu");
    EXPECT_EQ(ChooseSampleEntry(sample, 2, 1), 1);
}

TEST(OrvexPlayer, ChallengesAnUnacceptableWordInsteadOfMoving)
{
    CRealInstallation installation;
    CGameRulesPtr rules(CreateStandardRulesB());
    CGameState game;
    game.Init(rules.get(), 2);
    game.SetInitialRack(0, "qqzzxee");
    game.SetInitialRack(1, "aeinrst");
    CMove bogus;
    // The rack holds all four letters and the word covers the centre, so the board takes it:
    // DoMove tests the placement, not whether the word exists. Even the lowest rating, 132, must
    // then challenge.
    bogus.Set("zexq", 7, 5, true, -1, -1, false, 4);
    ASSERT_EQ(game.DoMove(&bogus, nullptr), 0);
    std::unique_ptr<COrvexPlayer> player(CreateOrvexPlayer(132, 0));
    player->SetGameState(game, rules.get(), 1);
    CMove answer;
    ASSERT_EQ(player->Think(&answer, nullptr, nullptr, 1), 1);
    EXPECT_TRUE(answer.IsChallenge());
    EXPECT_EQ(answer.m_challenger, 1);
}

TEST(OrvexPlayer, StrategiesFollowTheUnseenTilesAndTheSettings)
{
    CRealInstallation installation;
    CGameRulesPtr rules(CreateStandardRulesB());
    const std::vector<std::pair<CGameState, int>> positions = SelfPlayPositions(3, rules.get());
    const CGameState* early = nullptr;
    const CGameState* late = nullptr;
    const CGameState* endgame = nullptr;
    // The binding must be a reference, because the three pointers are kept after the loop and have
    // to point into the vector. Each keeps the first position that fits its range: above 16, 8 to
    // 16, or below 8 unseen tiles.
    for (const auto& [game, seat] : positions)
    {
        const int32_t unseen = UnseenBy(game, seat);
        early = unseen > 16 && !early ? &game : early;
        late = unseen >= 8 && unseen <= 16 && !late ? &game : late;
        endgame = unseen < 8 && !endgame ? &game : endgame;
    }
    ASSERT_TRUE(early && late && endgame);
    struct Case
    {
        const CGameState* game;
        bool restrict;
        int32_t keep;
        bool quick;
        bool tree;
        bool simulate;
        EOrvexStrategy expected;
    };
    // Neighbouring rows show which setting decides. Late with tree gives LookAhead, but lowering
    // keep from 1024 to 864 gives Static; in the endgame, quick turns TreeEndgame into PreEndgame.
    const Case cases[] = {
        {early, false, 1024, false, false, true, EOrvexStrategy::Simulation},
        {late, false, 1024, false, false, true, EOrvexStrategy::Simulation},
        {late, false, 1024, true, false, true, EOrvexStrategy::Static},
        {early, false, 1024, false, true, false, EOrvexStrategy::Static},
        {late, false, 1024, false, true, false, EOrvexStrategy::LookAhead},
        {endgame, false, 1024, false, true, false, EOrvexStrategy::TreeEndgame},
        {endgame, false, 1024, true, true, false, EOrvexStrategy::PreEndgame},
        {endgame, false, 1024, false, false, false, EOrvexStrategy::PreEndgame},
        {endgame, true, 1024, false, true, false, EOrvexStrategy::Static},
        {late, false, 864, false, true, false, EOrvexStrategy::Static},
    };
    for (const Case& test : cases)
    {
        const int32_t seat = test.game->GetSeatOnTurn();
        std::unique_ptr<COrvexPlayer> player(CreateOrvexPlayer(2140, 0));
        player->SetStrength(test.restrict, test.keep, -1, test.quick, test.tree, test.simulate);
        player->SetGameState(*test.game, rules.get(), seat);
        CMove best;
        player->Think(&best, nullptr, nullptr, 1);
        EXPECT_EQ(player->GetLastStrategy(), test.expected) << UnseenBy(*test.game, seat);
    }
    // Three players always play the static strategy.
    CGameState three;
    three.Init(rules.get(), 3);
    three.SetInitialRack(0, "aeinrst");
    three.SetInitialRack(1, "aeinrst");
    three.SetInitialRack(2, "aeinrst");
    std::unique_ptr<COrvexPlayer> player(CreateOrvexPlayer(2140, 0));
    player->SetGameState(three, rules.get(), 0);
    CMove best;
    player->Think(&best, nullptr, nullptr, 1);
    EXPECT_EQ(player->GetLastStrategy(), EOrvexStrategy::Static);
}

// With eight or more tiles unseen the opponent's rack is as unknown as the bag: trading it for
// bag tiles in the computer's copy of the game must not change its move.
TEST(OrvexPlayer, NeverPeeksAtTheOpponentsRack)
{
    CRealInstallation installation;
    CGameRulesPtr rules(CreateStandardRulesB());
    int compared = 0;
    for (uint32_t seed = 1; seed <= 2; ++seed)
    {
        for (const auto& [game, seat] : SelfPlayPositions(seed, rules.get()))
        {
            uint16_t bag[kTileCodes];
            // At first bag holds all the tiles this seat cannot see, the opponent's rack included;
            // taking that rack away leaves the real bag.
            const int32_t unseen = game.GetUnseenTiles(seat, bag);
            if (unseen < 8)
                continue;
            const int32_t other = 1 - seat;
            RemoveLetters(bag, game.GetRack(other), true);
            char bagText[128];
            LettersToString(bag, bagText, sizeof bagText);
            const std::string bagTiles = bagText;
            if (bagTiles.empty())
                continue;
            // The opponent's rack gets the last tiles of the bag instead of its own.
            const size_t size = std::strlen(game.GetRack(other));
            // A bag smaller than the rack is used whole: with 3 tiles in the bag and 7 on the
            // rack, substr starts at 0 and the new rack holds 3.
            const std::string swapped =
                bagTiles.substr(bagTiles.size() - std::min(size, bagTiles.size()));
            CGameState peeked = game;
            peeked.SetRack(other, swapped.c_str());
            for (int32_t rating : {2140, 2100, 1800, 1116, 132})
            {
                const CMove honest = BestMove(game, rules.get(), seat, rating);
                const CMove other = BestMove(peeked, rules.get(), seat, rating);
                // The value is compared too, so a peek that shifts the evaluation without changing
                // the move is caught as well.
                EXPECT_TRUE(honest.IsSameMove(other) &&
                            std::strcmp(honest.m_word, other.m_word) == 0 &&
                            honest.m_score == other.m_score && honest.m_value == other.m_value)
                    << "rating " << rating << " move " << game.GetMoveCount();
                ++compared;
            }
        }
    }
    // Keeps the test from passing on nothing, as the two skips above could drop too many
    // positions. At five ratings each, it asks for more than 20 positions.
    EXPECT_GT(compared, 100);
}

// Paired games with fixed seeds: each tested rung beats the one below it on mean spread. A case
// per pair of rungs, so that the pairs' matches can run side by side.
const int32_t kTestedRungs[] = {2140, 1945, 1623, 1400, 1116, 610, 132};

// The parameter is the index of the stronger rung in kTestedRungs; its opponent is the next entry.
class OrvexLadder : public testing::TestWithParam<size_t>
{
};

TEST_P(OrvexLadder, EachRungBeatsTheOneBelow)
{
    CRealInstallation installation;
    const int32_t ratings[2] = {kTestedRungs[GetParam()], kTestedRungs[GetParam() + 1]};
    CMatchResult match;
    ASSERT_TRUE(PlayMatch(ratings, 24, 1, 1, &match)) << match.m_error;
    EXPECT_GT(match.m_meanSpread, 0) << ratings[0] << " against " << ratings[1];
}

// Range leaves out its end, so seven rungs give indexes 0 to 5 and GetParam() + 1 stays inside the
// array. Names such as 2140Against1945 are unique and alphanumeric, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Rungs, OrvexLadder, testing::Range<size_t>(0, std::size(kTestedRungs) - 1),
                         [](const testing::TestParamInfo<size_t>& info)
                         {
                             return std::to_string(kTestedRungs[info.param]) + "Against" +
                                    std::to_string(kTestedRungs[info.param + 1]);
                         });

TEST(OrvexPlayer, TheMoveDelayEndsWhenTheRequestIsCutShort)
{
    CRealInstallation installation;
    CGameRulesPtr rules(CreateStandardRulesB());
    CGameState game;
    game.Init(rules.get(), 2);
    game.SetInitialRack(0, "aeinrst");
    game.SetInitialRack(1, "aeinrst");
    // A delay of 600000 would hold the test up if the event did not end it. The answer starts as a
    // no-challenge record, which must still be there when GetMove returns 0.
    std::unique_ptr<COrvexPlayer> player(CreateOrvexPlayer(2140, 600000));
    player->SetGameState(game, rules.get(), 0);
    CEvent endOfGame(true, true);
    CMove answer;
    answer.InitNoChallenge();
    EXPECT_EQ(player->GetMove(&answer, nullptr, &endOfGame), 0);
    EXPECT_TRUE(answer.IsNoChallenge());
}
