#include "plat/PlatClock.h"
#include "tests/wordgame/FakeGameMachine.h"
#include "tests/wordgame/SearchTestSupport.h"
#include "wordgame/Event.h"
#include "wordgame/Referee.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace
{
// Every wait of these tests has this bound.
constexpr auto kAtMost = std::chrono::seconds(60);
constexpr uint32_t kAtMostMs = 60000;
// The steps a search takes before the clock halts it.
constexpr int32_t kStepsBeforeHalt = 10;
// A halted search reads the clock at most once more; the rest is the referee's own messages.
constexpr int32_t kFewReads = 4;

// A clock that never moves, so no time limit ends a search, and that halts the search it is
// read by: the first read once the search has taken enough steps sets the halt. The search
// reads it between its steps, so what it still does afterwards is counted in its own steps,
// however fast or loaded the machine is.
class CHaltingClock : public IPlatClock
{
public:
    CHaltingClock(std::function<int32_t()> steps, int32_t haltAfter, CEvent* halt)
        : m_steps(std::move(steps)), m_haltAfter(haltAfter), m_halt(halt)
    {
    }

    uint32_t Milliseconds() override
    {
        if (m_stepsAtHalt < 0 && m_steps() >= m_haltAfter)
        {
            m_stepsAtHalt = m_steps();
            m_halt->Set();
        }
        return 0;
    }

    bool Halted() const { return m_stepsAtHalt >= 0; }
    int32_t StepsAfterHalt() const { return m_steps() - m_stepsAtHalt; }

private:
    std::function<int32_t()> m_steps;
    int32_t m_haltAfter;
    CEvent* m_halt;
    int32_t m_stepsAtHalt = -1;
};

// Asks the player for its move with the clock halting its search; how many steps the search
// took after the halt.
int32_t StepsAfterHalt(COrvexPlayer& player, const std::function<int32_t()>& steps,
                       int32_t haltAfter)
{
    CEvent endOfMove(false, false);
    CEvent endOfGame(false, false);
    CHaltingClock clock(steps, haltAfter, &endOfGame);
    CClockOverride halting(&clock);
    CMove move;
    player.GetMove(&move, &endOfMove, &endOfGame);
    EXPECT_TRUE(clock.Halted()) << "the search ended before the halt";
    return clock.StepsAfterHalt();
}

// A clock that follows the real one and counts its reads on each thread while a halt is on its
// way: a search reads it between its steps, so a search that went on after the halt shows up
// as a thread with many reads.
class CReadCountingClock : public IPlatClock
{
public:
    uint32_t Milliseconds() override
    {
        if (m_counting.load())
        {
            std::lock_guard lock(m_lock);
            ++m_reads[std::this_thread::get_id()];
        }
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    }

    void Count(bool counting) { m_counting.store(counting); }

    int32_t MostReadsOnAThread()
    {
        std::lock_guard lock(m_lock);
        int32_t most = 0;
        for (const auto& [thread, reads] : m_reads)
            most = std::max(most, reads);
        return most;
    }

private:
    std::atomic<bool> m_counting{false};
    std::mutex m_lock;
    std::map<std::thread::id, int32_t> m_reads;
};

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

// The search checks for the halt after every rollout and every ply of one, so only the rollout
// under way when the halt came is finished.
TEST(SearchHalt, AHaltDuringASimulationEndsTheTurnAfterTheRolloutUnderWay)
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
    const COrvexPlayer& searching = *player;
    const int32_t after = StepsAfterHalt(
        *player, [&] { return searching.GetLastSearchStats().m_rollouts; }, kStepsBeforeHalt);
    std::printf("%d rollouts after the halt\n", after);
    EXPECT_LE(after, 1);
    EXPECT_EQ(player->GetLastStrategy(), EOrvexStrategy::Simulation);
}

// The tree search checks for the halt after every expansion, so at most the one under way
// when the halt came is finished.
TEST(SearchHalt, AHaltDuringATreeSearchEndsTheTurnAfterTheExpansionUnderWay)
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
            return probe->GetLastSearchStats().m_treeExpansions >= 2 * kStepsBeforeHalt;
        });
    auto player = SearchingPlayer(game, installation.Rules(), false, true, false);
    const COrvexPlayer& searching = *player;
    const int32_t after = StepsAfterHalt(
        *player, [&] { return searching.GetLastSearchStats().m_treeExpansions; }, kStepsBeforeHalt);
    std::printf("%d expansions after the halt\n", after);
    EXPECT_LE(after, 1);
    EXPECT_EQ(player->GetLastStrategy(), EOrvexStrategy::TreeEndgame);
    EXPECT_FALSE(player->GetLastSearchStats().m_treeDecided);
}

// The referee's own halt, with both seats played by the strongest computer, returns as soon as
// the searches see their requests end: no search goes on reading the clock meanwhile.
TEST(SearchHalt, TheRefereeHaltsTwoSearchingComputersBeforeTheirSearchesGoOn)
{
    CSearchInstallation installation;
    const CGameState game =
        FirstPosition(installation.Rules(), [](const CGameState& g)
                      { return g.GetMoveCount() > 2 && UnseenBy(g, g.GetSeatOnTurn()) > 30; });
    CReadCountingClock clock;
    CClockOverride counting(&clock);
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
        clock.Count(true);
        auto halt = std::async(std::launch::async, [&] { return referee.Halt(false); });
        ASSERT_EQ(halt.wait_for(kAtMost), std::future_status::ready);
        EXPECT_TRUE(halt.get());
        clock.Count(false);
    }
    machine.StopUi();
    std::printf("at most %d reads of the clock on a thread during the halt\n",
                clock.MostReadsOnAThread());
    EXPECT_LE(clock.MostReadsOnAThread(), kFewReads);
}
