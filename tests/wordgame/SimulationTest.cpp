#include "tests/wordgame/SearchTestSupport.h"
#include "wordgame/Event.h"
#include "wordgame/SimulationDealer.h"
#include "wordgame/SubtractiveRng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
CMove Candidate(int16_t score, float mean, float wins, int32_t line = 7, uint16_t leave = 3)
{
    CMove move;
    move.Set("ab", line, 3, true, -1, -1, false, 2);
    move.m_score = score;
    move.m_value = mean;
    move.m_wins = wins;
    move.m_rackSlots = leave;
    return move;
}

// The first position of a seeded static game with the unseen count the test needs.
CGameState FirstPosition(CGameRules* rules, const std::function<bool(int32_t)>& unseen)
{
    for (uint32_t seed = 1; seed < 40; ++seed)
    {
        const std::vector<CGameState> positions = StaticGamePositions(
            rules, seed,
            [&](const CGameState& game)
            { return game.GetMoveCount() > 2 && unseen(UnseenBy(game, game.GetSeatOnTurn())); });
        if (!positions.empty())
            return positions.front();
    }
    ADD_FAILURE() << "no position found";
    return CGameState();
}

bool IsLegal(const CGameState& game, const CMove& move)
{
    CGameState copy = game;
    CMove played = move;
    return copy.DoMove(&played, nullptr) == MOVE_APPLIED;
}
} // namespace

TEST(Simulation, DropsACandidateByTheFirstDominanceRuleThatHolds)
{
    struct Case
    {
        int32_t iterations;
        double standardError;
        CMove a;
        CMove b;
        int16_t rule;
    };
    const Case cases[] = {
        // Too few iterations for any rule.
        {16, 1.0, Candidate(20, 0, 10), Candidate(5, 0, 0), 0},
        // 5: ahead by more than two standard errors and not behind on wins.
        {17, 1.0, Candidate(20, 0, 10), Candidate(17, 0, 10), 5},
        {17, 1.0, Candidate(20, 0, 9), Candidate(17, 0, 10), 0},
        {17, 2.0, Candidate(20, 0, 10), Candidate(17, 0, 10), 0},
        // 6: ahead on wins beyond three binomial deviations.
        {100, 5.0, Candidate(10, 0, 80), Candidate(10, 0, 40), 6},
        {100, 5.0, Candidate(10, 0, 50), Candidate(10, 0, 40), 0},
        // 7: the same tiles on the same square, no worse anywhere.
        {101, 5.0, Candidate(10, 1, 40), Candidate(9, 1, 40), 7},
        {100, 5.0, Candidate(10, 1, 40), Candidate(9, 1, 40), 0},
        {101, 5.0, Candidate(10, 1, 40), Candidate(9, 1, 40, 7, 5), 0},
        // 8: b can no longer catch up on wins within 1000 iterations.
        {990, 5.0, Candidate(10, 1, 500), Candidate(10, 0, 490, 8), 8},
        {990, 5.0, Candidate(10, 1, 500), Candidate(10, 0, 491, 8), 0},
        {1000, 5.0, Candidate(10, 1, 500), Candidate(10, 0, 100, 8), 6},
        {1000, 5.0, Candidate(10, 1, 500), Candidate(10, 0, 490, 8), 0},
    };
    for (const Case& test : cases)
    {
        CMove b = test.b;
        b.m_sourceTag = 3;
        const bool dropped =
            COrvexPlayer::IsDominated(test.a, &b, test.iterations, test.standardError);
        EXPECT_EQ(dropped, test.rule != 0) << test.iterations << " " << b.m_wins;
        EXPECT_EQ(b.m_sourceTag, test.rule != 0 ? test.rule : 3) << test.iterations;
    }
}

// The mend: a letter with no unseen copy is never dealt, not even as the stratified first tile.
TEST(Simulation, DealsOnlyTilesThatAreUnseen)
{
    TileCounts unseen{};
    CountLetters(unseen, "aaaabcdeeeeefghiiijklmnoopqrstuuvz");
    CSimulationDealer dealer(unseen, "?abcdefghijklmnopqrstuvwxyz");
    CSubtractiveRng rng(5);
    uint32_t dealt[kTileCodes] = {};
    int32_t deals = 0;
    for (; deals < 400; ++deals)
    {
        char rack[CSimulationDealer::kRackTiles + 1];
        char draw[CSimulationDealer::kRackTiles + 1];
        dealer.Deal(rng, rack, draw);
        if (deals == 0)
        {
            EXPECT_EQ(rack[0], 'a');
        }
        ASSERT_EQ(std::strlen(rack), 7u);
        ASSERT_EQ(std::strlen(draw), 7u);
        TileCounts left{};
        std::memcpy(left, unseen, sizeof left);
        for (const char* tile : {static_cast<const char*>(rack), static_cast<const char*>(draw)})
        {
            for (const char* c = tile; *c; ++c)
            {
                ASSERT_GT(left[static_cast<unsigned char>(*c)], 0) << "dealt " << *c;
                --left[static_cast<unsigned char>(*c)];
            }
        }
        for (const char* c = rack; *c; ++c)
            ++dealt[static_cast<unsigned char>(*c)];
    }
    // The first tiles keep every letter close to its share of the racks dealt.
    const double racksTiles = 7.0 * deals;
    for (const char* c = "aeiou"; *c; ++c)
    {
        const double share =
            racksTiles * unseen[static_cast<unsigned char>(*c)] / CountTiles(unseen);
        EXPECT_NEAR(dealt[static_cast<unsigned char>(*c)], share, 0.05 * share + 6) << *c;
    }
}

TEST(Simulation, ASingleCandidateEndsAfterItsFirstIteration)
{
    CSearchInstallation installation;
    const CGameState game = FirstPosition(installation.Rules(), [](int32_t u) { return u > 16; });
    auto player = SearchingPlayer(game, installation.Rules(), false, false, true);
    CMove list[1];
    player->Generator().SetCandidateList(list, 1);
    player->ApplyRating();
    player->Generator().PrepareSearch(game.GetRack(game.GetSeatOnTurn()), 1);
    player->Generator().FindStaticBestMove();
    CMove candidates[1] = {list[0]};
    player->RunSimulation(candidates, 1, 1);
    EXPECT_EQ(player->GetLastSearchStats().m_simulationIterations, 1);
    EXPECT_EQ(player->GetLastSearchStats().m_rollouts, 1);
    EXPECT_TRUE(list[0].IsSameMove(candidates[0]));
}

// Over 16 unseen tiles the rollouts are two static plies and never decide a game, so no
// candidate wins anything; a fixed seed makes the same choice every time.
TEST(Simulation, ShortRolloutsCountNoWinsAndTheSamePositionGivesTheSameChoice)
{
    CSearchInstallation installation;
    const CGameState game = FirstPosition(installation.Rules(), [](int32_t u) { return u > 30; });
    CMove first[10];
    CMove second[10];
    int32_t counts[2] = {};
    for (CMove* list : {first, second})
    {
        auto player = SearchingPlayer(game, installation.Rules(), false, false, true);
        player->SetSearchLimits({3, 0});
        counts[list == second] = player->Think(list, nullptr, nullptr, 10);
        EXPECT_EQ(player->GetLastStrategy(), EOrvexStrategy::Simulation);
        EXPECT_EQ(player->GetLastSearchStats().m_simulationIterations, 3);
        EXPECT_FALSE(player->GetLastSearchStats().m_simulationExhaustive);
        EXPECT_EQ(PositionText(*player->GetPrivateGame()), PositionText(game));
    }
    ASSERT_GT(counts[0], 1);
    ASSERT_EQ(counts[0], counts[1]);
    for (int32_t index = 0; index < counts[0]; ++index)
    {
        EXPECT_EQ(first[index].m_wins, 0.0f);
        EXPECT_TRUE(first[index].IsSameMove(second[index]));
        EXPECT_EQ(first[index].m_value, second[index].m_value);
        if (index > 0)
        {
            EXPECT_GE(first[index - 1].m_score + first[index - 1].m_value,
                      first[index].m_score + first[index].m_value);
        }
    }
    EXPECT_TRUE(IsLegal(game, first[0]));
}

// With eight unseen tiles and only candidates that empty the bag every opponent rack is played
// once, weighted by its ways: a player far ahead wins all eight ways with every candidate.
TEST(Simulation, EightUnseenTilesPlayEveryOpponentRackOnce)
{
    CSearchInstallation installation;
    CGameState game = FirstPosition(installation.Rules(), [](int32_t u) { return u == 8; });
    CMove lead;
    lead.InitAdjustment(300);
    CMove nothing;
    nothing.InitAdjustment(0);
    ASSERT_EQ(game.DoMove(&lead, nullptr), MOVE_APPLIED);
    ASSERT_EQ(game.DoMove(&nothing, nullptr), MOVE_APPLIED);
    auto player = SearchingPlayer(game, installation.Rules(), false, false, true);
    CMove list[10];
    COrvexMoveGenerator& generator = player->Generator();
    generator.SetCandidateList(list, 10);
    player->ApplyRating();
    generator.PrepareSearch(game.GetRack(game.GetSeatOnTurn()), 10);
    generator.FindStaticBestMove();
    std::vector<CMove> candidates;
    for (int32_t index = 0; index < generator.GetCandidateCount() && candidates.size() < 2; ++index)
    {
        if (list[index].IsPlacement())
            candidates.push_back(list[index]);
    }
    ASSERT_EQ(candidates.size(), 2u);
    player->RunSimulation(candidates.data(), 2, 2);
    EXPECT_TRUE(player->GetLastSearchStats().m_simulationExhaustive);
    for (const CMove& candidate : candidates)
        EXPECT_EQ(candidate.m_wins, 8.0f);
    EXPECT_EQ(PositionText(*player->GetPrivateGame()), PositionText(game));
}

TEST(Simulation, ARequestAlreadyCutShortStopsAfterOneRollout)
{
    CSearchInstallation installation;
    const CGameState game = FirstPosition(installation.Rules(), [](int32_t u) { return u > 30; });
    auto player = SearchingPlayer(game, installation.Rules(), false, false, true);
    CEvent endOfMove(false, true);
    CMove move;
    ASSERT_EQ(player->Think(&move, &endOfMove, nullptr, 1), 1);
    EXPECT_EQ(player->GetLastSearchStats().m_rollouts, 1);
    EXPECT_EQ(player->GetLastSearchStats().m_simulationIterations, 1);
    EXPECT_TRUE(IsLegal(game, move));
}

// The end of the game stops the exhaustive mode too: one rollout, then the answer. The request
// that saw the game end leaves its stop events with the player.
TEST(Simulation, AGameAlreadyEndedStopsTheExhaustiveModeAfterOneRollout)
{
    CSearchInstallation installation;
    const CGameState game = FirstPosition(installation.Rules(), [](int32_t u) { return u == 8; });
    auto player = SearchingPlayer(game, installation.Rules(), false, false, true);
    CEvent endOfGame(false, true);
    CMove move;
    ASSERT_EQ(player->Think(&move, nullptr, &endOfGame, 1), 1);
    EXPECT_EQ(player->GetLastStrategy(), EOrvexStrategy::Simulation);
    EXPECT_TRUE(IsLegal(game, move));

    CMove list[10];
    COrvexMoveGenerator& generator = player->Generator();
    generator.SetCandidateList(list, 10);
    generator.PrepareSearch(game.GetRack(game.GetSeatOnTurn()), 10);
    generator.FindStaticBestMove();
    std::vector<CMove> candidates;
    for (int32_t index = 0; index < generator.GetCandidateCount() && candidates.size() < 2; ++index)
    {
        if (list[index].IsPlacement())
            candidates.push_back(list[index]);
    }
    ASSERT_EQ(candidates.size(), 2u);
    player->RunSimulation(candidates.data(), 2, 2);
    EXPECT_TRUE(player->GetLastSearchStats().m_simulationExhaustive);
    EXPECT_EQ(player->GetLastSearchStats().m_rollouts, 1);
    EXPECT_EQ(PositionText(*player->GetPrivateGame()), PositionText(game));
}

// A rollout deals the opponent a rack the records never drew and plays its reply from it, so
// the records up to a search inside the rollout cannot be replayed. The pre-endgame search there
// must still put back the position it found, the reply and its score included.
TEST(Simulation, ASearchAfterAMoveFromADealtRackPutsBackThePositionItFound)
{
    CSearchInstallation installation;
    CSubtractiveRng rng(3);
    int32_t searched = 0;
    for (uint32_t seed = 1; seed < 40 && searched < 3; ++seed)
    {
        for (const CGameState& game :
             StaticGamePositions(installation.Rules(), seed,
                                 [](const CGameState& position)
                                 {
                                     const int32_t unseen =
                                         UnseenBy(position, position.GetSeatOnTurn());
                                     return unseen > 8 && unseen < 12;
                                 }))
        {
            if (searched == 3)
                break;
            auto player = SearchingPlayer(game, installation.Rules(), false, false, false);
            CGameState& scratch = *player->GetPrivateGame();
            const int32_t mover = scratch.GetSeatOnTurn();
            // The two racks swapped: the same unseen tiles, neither rack the records drew.
            const std::string racks[2] = {scratch.GetRack(0), scratch.GetRack(1)};
            scratch.SetRack(0, racks[1].c_str());
            scratch.SetRack(1, racks[0].c_str());
            CMove best;
            player->Generator().SetCandidateList(&best, 1);
            player->ApplyRating();
            player->Generator().PrepareSearch(scratch.GetRack(mover), 1);
            player->Generator().FindStaticBestMove();
            CMove played = best;
            ASSERT_EQ(scratch.PlayMove(&played), MOVE_APPLIED);
            scratch.RefillRack(rng);
            if (!played.IsPlacement() || !scratch.IsEndgame() || scratch.IsGameOver())
                continue;
            const std::string found = PositionText(scratch);
            player->Generator().PrepareSearch(scratch.GetRack(1 - mover), 1);
            player->EndgameFromMover();
            EXPECT_EQ(PositionText(scratch), found) << "seed " << seed;
            ++searched;
        }
    }
    EXPECT_EQ(searched, 3);
}
