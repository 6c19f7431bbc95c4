#include "plat/PlatClock.h"
#include "tests/wordgame/FakeGameMachine.h"
#include "tests/wordgame/SearchTestSupport.h"
#include "wordgame/Event.h"
#include "wordgame/Referee.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <sstream>
#include <thread>

namespace
{
// The promise the referee relies on: a halt ends the turn this soon.
constexpr auto kPromptly = std::chrono::milliseconds(250);
// Every wait of these tests has this bound.
constexpr auto kAtMost = std::chrono::seconds(60);
constexpr uint32_t kAtMostMs = 60000;

// A clock that takes a while to read and never moves: every expansion of a tree search, which
// reads it once, lasts at least that long and no time limit ever ends the search.
class CSlowClock : public IPlatClock
{
public:
    uint32_t Milliseconds() override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        return 0;
    }
};

// Asks the player for its move on a thread of its own, ends the game once its search has
// started and measures how long the answer then takes.
std::chrono::steady_clock::duration HaltDuringMove(COrvexPlayer& player)
{
    CEvent endOfMove(false, false);
    CEvent endOfGame(false, false);
    CEvent started(true, false);
    player.SetSearchStartedEvent(&started);
    CMove move;
    auto answer = std::async(std::launch::async,
                             [&] { return player.GetMove(&move, &endOfMove, &endOfGame); });
    EXPECT_TRUE(started.Wait(kAtMostMs)) << "the search did not start";
    const auto halted = std::chrono::steady_clock::now();
    endOfGame.Set();
    EXPECT_EQ(answer.wait_for(kAtMost), std::future_status::ready);
    const auto taken = std::chrono::steady_clock::now() - halted;
    std::printf("the turn ended %.1f ms after the halt\n",
                std::chrono::duration<double, std::milli>(taken).count());
    return taken;
}

CGameState FirstPosition(CGameRules* rules, const std::function<bool(const CGameState&)>& keep)
{
    for (uint32_t seed = 1; seed < 40; ++seed)
    {
        const std::vector<CGameState> positions = StaticGamePositions(rules, seed, keep);
        if (!positions.empty())
            return positions.front();
    }
    ADD_FAILURE() << "no position found";
    return CGameState();
}
} // namespace

TEST(SearchHalt, AHaltDuringASimulationEndsTheTurnPromptly)
{
    CSearchInstallation installation;
    // Late enough for rollouts that play the game out.
    const CGameState game = FirstPosition(installation.Rules(),
                                          [](const CGameState& g)
                                          {
                                              const int32_t unseen = UnseenBy(g, g.GetSeatOnTurn());
                                              return unseen > 9 && unseen <= 16;
                                          });
    auto player = SearchingPlayer(game, installation.Rules(), false, false, true);
    EXPECT_LE(HaltDuringMove(*player), kPromptly);
    EXPECT_EQ(player->GetLastStrategy(), EOrvexStrategy::Simulation);
    EXPECT_LT(player->GetLastSearchStats().m_simulationIterations, 1000);
}

TEST(SearchHalt, AHaltDuringATreeSearchEndsTheTurnPromptly)
{
    CSearchInstallation installation;
    // An endgame that takes the search a good many expansions.
    const CGameState game = FirstPosition(
        installation.Rules(),
        [&](const CGameState& g)
        {
            const int32_t seat = g.GetSeatOnTurn();
            if (UnseenBy(g, seat) != static_cast<int32_t>(std::strlen(g.GetRack(1 - seat))) ||
                std::strlen(g.GetRack(seat)) < 2 || std::strlen(g.GetRack(1 - seat)) < 2)
                return false;
            auto probe = SearchingPlayer(g, installation.Rules(), false, true, false);
            CMove move;
            probe->Think(&move, nullptr, nullptr, 1);
            return probe->GetLastSearchStats().m_treeExpansions >= 20;
        });
    CSlowClock clock;
    CClockOverride slow(&clock);
    auto player = SearchingPlayer(game, installation.Rules(), false, true, false);
    EXPECT_LE(HaltDuringMove(*player), kPromptly);
    EXPECT_EQ(player->GetLastStrategy(), EOrvexStrategy::TreeEndgame);
    EXPECT_FALSE(player->GetLastSearchStats().m_treeDecided);
}

// The referee's own halt, with both seats played by the strongest computer, returns as soon as
// the searches see their requests end.
TEST(SearchHalt, TheRefereeHaltsTwoSearchingComputersPromptly)
{
    CSearchInstallation installation;
    const CGameState game =
        FirstPosition(installation.Rules(), [](const CGameState& g)
                      { return g.GetMoveCount() > 2 && UnseenBy(g, g.GetSeatOnTurn()) > 30; });
    CFakeMachine machine(1, nullptr);
    machine.StartUi();
    {
        // Outlives the referee and the players that it holds.
        CEvent started(true, false);
        CReferee referee(&machine);
        referee.Reset(installation.Rules(), 2, true);
        for (int32_t seat = 0; seat < 2; ++seat)
        {
            COrvexPlayer* player = CreateOrvexPlayer(2140, 0);
            player->SetSearchStartedEvent(&started);
            referee.SetPlayer(CPlayerPtr(player), seat);
        }
        std::stringstream text;
        game.Save(text);
        ASSERT_TRUE(referee.LoadGame(text));
        ASSERT_TRUE(referee.ResumeGame());
        ASSERT_TRUE(started.Wait(kAtMostMs)) << "no search started";
        ASSERT_TRUE(referee.IsRunning());
        auto halt = std::async(std::launch::async, [&] { return referee.Halt(false); });
        EXPECT_EQ(halt.wait_for(kPromptly), std::future_status::ready);
        ASSERT_EQ(halt.wait_for(kAtMost), std::future_status::ready);
        EXPECT_TRUE(halt.get());
    }
    machine.StopUi();
}
