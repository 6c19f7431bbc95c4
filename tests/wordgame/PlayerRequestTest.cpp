/*
 * Checks the charge for overtime, the request object that carries one answer between threads, and
 * the interface player that sends such requests through a fake machine. The fixture's handlers
 * store each move or challenge request in a vector under a lock. A test then usually blocks a
 * second thread in AskPlayerForMove, fetches the request with WaitForRequest, answers it or sets
 * an end event, and joins the thread. The answer may be read only after that join.
 */
#include "wordgame/PlayerRequest.h"
#include "tests/wordgame/FakeGameMachine.h"
#include "tests/wordgame/TestLexicon.h"
#include "tests/wordgame/TestPlayers.h"
#include "wordgame/GameRules.h"
#include "wordgame/InterfacePlayer.h"
#include "wordgame/RequestMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t kNode = 3;

CMove Placement(const char* word, int32_t line, int32_t start)
{
    CMove move;
    move.Set(word, line, start, true, -1, -1, false,
             static_cast<uint8_t>(std::char_traits<char>::length(word)));
    return move;
}

// Serves as the preset answer given to AskPlayerForMove, so a test can tell an answer left alone
// from one that was filled in.
CMove NoChallenge()
{
    CMove record;
    record.InitNoChallenge();
    return record;
}

class InterfacePlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_rules.reset(CreateStandardRulesB());
        m_game.Init(m_rules.get(), 2);
        m_game.SetInitialRack(0, "catdefg");
        m_game.SetInitialRack(1, "eeiinno");
        // Set before StartUi, so no request can arrive while the handler is missing. The lock
        // pairs with the one in WaitForRequest, which reads the vector from the test's thread.
        m_machine.m_onGetMove = [this](const CPlayerRequestPtr& request)
        {
            std::lock_guard lock(m_lock);
            m_requests.push_back(request);
        };
        // Both kinds of request go into one vector, so the count given to WaitForRequest covers
        // moves and challenges together.
        m_machine.m_onGetChallenge = m_machine.m_onGetMove;
        m_machine.StartUi();
    }

    // The handlers use m_lock and m_requests, which are destroyed before m_machine, so the UI has
    // to stop before the members go.
    void TearDown() override { m_machine.StopUi(); }

    // The count runs from one and covers the whole test: 2 means the second request since SetUp,
    // m_requests[1]. Returns null when the wait runs out, so callers check for that first.
    CPlayerRequestPtr WaitForRequest(size_t count)
    {
        const bool came = WaitUntil(
            [&]
            {
                std::lock_guard lock(m_lock);
                return m_requests.size() >= count;
            },
            kTestWaitMs);
        // The condition released its lock on return. Taking it again is enough, because the vector
        // only grows and the entry found is still there.
        std::lock_guard lock(m_lock);
        return came ? m_requests[count - 1] : nullptr;
    }

    CTestLexicon m_lexicon;
    // Declared before m_game, so the rules outlive the game that was initialised with their
    // pointer.
    std::unique_ptr<CGameRules> m_rules;
    CGameState m_game;
    CFakeMachine m_machine{kNode, nullptr};
    std::mutex m_lock;
    std::vector<CPlayerRequestPtr> m_requests;
};
} // namespace

TEST(TimePenalty, CostsTenPointsPerStartedMinuteOverTheLimit)
{
    constexpr uint32_t kLimit = 25 * 60000;
    // The limit is 1,500,000 ms. At 26 minutes and 1 ms the excess is 60,001 ms, two started
    // minutes, hence -20; two hours are 95 minutes over, hence -950. The largest time would cost
    // over 700,000 points, far below what int16_t holds.
    const struct
    {
        uint32_t used;
        int16_t penalty;
    } cases[] = {
        {0, 0},
        {kLimit, 0},
        {kLimit + 1000, -10},
        {26 * 60000, -10},
        {26 * 60000 + 1, -20},
        {kLimit + 10 * 60000, -100},
        {2 * 3600000, -950},
        // Beyond what a record's score holds, the penalty stops at the lowest score.
        {0xFFFFFFFFu, INT16_MIN},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(ComputeTimePenalty(entry.used, kLimit), entry.penalty) << entry.used;
}

TEST(PlayerRequest, AnAnswerAfterTheRequestWasClosedIsDropped)
{
    CPlayerRequest request(KUJM_GET_MOVE, 1);
    EXPECT_TRUE(request.IsOpen());
    // Close reports whether an answer came before it: false here, true for the answered request
    // below.
    EXPECT_FALSE(request.Close());
    EXPECT_FALSE(request.AnswerMove(Placement("cat", 7, 6)));
    EXPECT_EQ(request.Answer().m_line, -1);
    // A wait of zero only polls: the refused answer must not have signalled the event either.
    EXPECT_FALSE(request.AnswerEvent()->Wait(0));

    CPlayerRequest answered(KUJM_GET_TIME_USED, 0);
    EXPECT_TRUE(answered.AnswerTimeUsed(1234));
    // The first answer wins; the second is refused and 1234 stays.
    EXPECT_FALSE(answered.AnswerTimeUsed(99));
    EXPECT_TRUE(answered.Close());
    EXPECT_EQ(answered.TimeUsed(), 1234u);
}

TEST(PlayerRequest, ManyRequestsAnsweredAndClosedAtOnceStayConsistent)
{
    // The fixed seed repeats the same delays and waits on every run, though not the same
    // interleaving of the threads.
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round)
    {
        // Shared ownership, because the answering thread holds its own copy of the pointer.
        auto request = std::make_shared<CPlayerRequest>(KUJM_GET_MOVE, 0);
        const uint32_t delay = random() % 50;
        std::thread answerer(
            [request, delay]
            {
                for (uint32_t spin = 0; spin < delay; ++spin)
                    std::this_thread::yield();
                request->AnswerMove(Placement("cat", 7, 6));
            });
        CEvent* events[] = {request->AnswerEvent()};
        const bool woken = WaitForEvents(events, 1, random() % 2) == 0;
        // Close settles the race. The wait may run out just before the answer arrives, so answered
        // can be true while woken is false, but not the other way round.
        const bool answered = request->Close();
        answerer.join();
        // Woken means answered; an answer that lost the race is never seen.
        if (woken)
        {
            EXPECT_TRUE(answered);
        }
        if (answered)
        {
            EXPECT_EQ(request->Answer().m_line, 7);
        }
        EXPECT_FALSE(request->AnswerMove(Placement("dog", 7, 6)));
    }
}

TEST_F(InterfacePlayerTest, AMoveRequestCarriesACopyOfTheGameAndTakesTheAnswer)
{
    auto player = CreateInterfacePlayer(&m_machine, kNode, kNode);
    player->Attach(m_game, m_rules.get(), 0);
    CEvent endOfMove(false, false), endOfGame(false, false);
    CMove answer = NoChallenge();
    // The call blocks until the request is answered or an event ends it, so it needs its own
    // thread.
    std::thread asking([&] { AskPlayerForMove(*player, &answer, &endOfMove, &endOfGame); });
    const CPlayerRequestPtr request = WaitForRequest(1);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Message(), KUJM_GET_MOVE);
    EXPECT_EQ(request->Seat(), 0u);
    EXPECT_FALSE(request->m_mayChallenge);
    ASSERT_NE(request->m_game, nullptr);
    // The request must not share the player's private game, so whoever answers reads a board of
    // its own.
    EXPECT_NE(request->m_game.get(), player->GetPrivateGame());
    EXPECT_STREQ(request->m_game->GetRack(0), "catdefg");
    EXPECT_TRUE(request->AnswerMove(Placement("cat", 7, 6)));
    asking.join();
    EXPECT_STREQ(answer.m_word, "cat");
    EXPECT_EQ(m_machine.CountPosted(KUJM_END_MOVE_NOW), 0);
}

TEST_F(InterfacePlayerTest, AMoveRequestCutShortKeepsThePresetAnswerAndDropsALateOne)
{
    auto player = CreateInterfacePlayer(&m_machine, kNode, kNode);
    player->Attach(m_game, m_rules.get(), 0);
    CEvent endOfMove(false, false), endOfGame(false, false);
    CMove answer = NoChallenge();
    std::thread asking([&] { AskPlayerForMove(*player, &answer, &endOfMove, &endOfGame); });
    const CPlayerRequestPtr request = WaitForRequest(1);
    ASSERT_NE(request, nullptr);
    // Ends the request without an answer; the join then guarantees it is closed before the late
    // answer is tried.
    endOfMove.Set();
    asking.join();
    EXPECT_FALSE(request->AnswerMove(Placement("cat", 7, 6)));
    EXPECT_TRUE(answer.IsNoChallenge());
    EXPECT_TRUE(
        WaitUntil([&] { return m_machine.CountPosted(KUJM_END_MOVE_NOW) == 1; }, kTestWaitMs));

    // The end of the game ends a request without the cut-short notice.
    std::thread again([&] { AskPlayerForMove(*player, &answer, &endOfMove, &endOfGame); });
    // Setting the event only once the second request has arrived makes sure that a pending request
    // is what gets ended.
    ASSERT_NE(WaitForRequest(2), nullptr);
    endOfGame.Set();
    again.join();
    EXPECT_TRUE(answer.IsNoChallenge());
    EXPECT_EQ(m_machine.CountPosted(KUJM_END_MOVE_NOW), 1);
}

TEST_F(InterfacePlayerTest, OnlyASeatThatMayChallengeIsAskedAndItsAnswerIsAChallenge)
{
    CMove play = Placement("cat", 7, 6);
    ASSERT_EQ(m_game.PlayMove(&play), 0);
    CEvent endOfMove(false, false), endOfGame(false, false);

    // Seat 0 made the last play: it is neither on turn nor asked.
    auto mover = CreateInterfacePlayer(&m_machine, kNode, kNode);
    mover->Attach(m_game, m_rules.get(), 0);
    CMove answer = NoChallenge();
    // Called without a second thread, since it must return by itself when there is nothing to ask.
    AskPlayerForMove(*mover, &answer, &endOfMove, &endOfGame);
    EXPECT_TRUE(answer.IsNoChallenge());
    EXPECT_EQ(m_machine.CountPosted(KUJM_GET_CHALLENGE), 0);

    // With three seats, seat 2 may challenge seat 0's play while seat 1 is on turn.
    CGameState three;
    three.Init(m_rules.get(), 3);
    three.SetInitialRack(0, "catdefg");
    three.SetInitialRack(1, "eeiinno");
    three.SetInitialRack(2, "aorrstu");
    CMove first = Placement("cat", 7, 6);
    ASSERT_EQ(three.PlayMove(&first), 0);
    auto challenger = CreateInterfacePlayer(&m_machine, kNode, kNode);
    challenger->Attach(three, m_rules.get(), 2);
    std::thread asking([&] { AskPlayerForMove(*challenger, &answer, &endOfMove, &endOfGame); });
    // Still the first request of this test, because the mover was not asked.
    const CPlayerRequestPtr request = WaitForRequest(1);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Message(), KUJM_GET_CHALLENGE);
    EXPECT_EQ(request->m_seatOnTurn, 1u);
    EXPECT_TRUE(request->AnswerChallenge());
    asking.join();
    EXPECT_TRUE(answer.IsChallenge());
    EXPECT_EQ(answer.m_challenger, 2);

    // Once that challenge has failed, nobody may challenge the play again.
    CMove failed = answer;
    ASSERT_EQ(three.PlayMove(&failed), 0);
    // The player works on a private game, so it is attached again to learn of the failed
    // challenge.
    challenger->Attach(three, m_rules.get(), 2);
    CMove untouched = NoChallenge();
    AskPlayerForMove(*challenger, &untouched, &endOfMove, &endOfGame);
    EXPECT_TRUE(untouched.IsNoChallenge());
    EXPECT_EQ(m_machine.CountPosted(KUJM_GET_CHALLENGE), 1);
}

TEST_F(InterfacePlayerTest, NotificationsAndTimeRequestsEndOnTheirEvents)
{
    auto player = CreateInterfacePlayer(&m_machine, kNode, kNode);
    player->Attach(m_game, m_rules.get(), 1);
    CEvent wake(false, false);
    CMove play = Placement("cat", 7, 6);
    // The window acknowledges the notification: not woken.
    EXPECT_FALSE(NotifyPlayerOfMove(*player, play, &wake));
    // m_game itself was not played on; the one move is in the player's private game.
    EXPECT_EQ(player->GetPrivateGame()->GetMoveCount(), 1);

    // Keeps the fake window from answering, so only the end event can finish the request.
    m_machine.m_answerTimeUsed = false;
    CEvent end(false, false);
    // Starts at a value other than the expected 0, which shows that the result was written.
    uint32_t used = 1;
    std::thread asking([&] { used = player->GetTimeUsed(&end); });
    ASSERT_TRUE(
        WaitUntil([&] { return m_machine.CountPosted(KUJM_GET_TIME_USED) == 1; }, kTestWaitMs));
    end.Set();
    asking.join();
    EXPECT_EQ(used, 0u);
}
