/*
 * Drives an event handler through request messages, hint records and clock ticks, and checks what
 * it keeps, returns and answers. The dispatch tests use a handler on a bare context, with messages
 * posted from a worker and delivered by a pump, or handed straight to HandleMessage. The
 * AutoCommitTest ones run a CHandlerHarness on a fake clock: a test pumps until a request is
 * pending, then moves the clock, then calls OnTick, in that order, because the tick is where
 * elapsed time is acted on.
 */
#include "game/AbstractOrvexEventHandler.h"
#include "game/GenericData.h"
#include "game/PlayBoard.h"
#include "plat/PlatClock.h"
#include "plat/PlatMessages.h"
#include "tests/game/GameTexts.h"
#include "tests/game/HandlerHarness.h"
#include "tests/wordgame/TestLexicon.h"
#include "wordgame/Event.h"
#include "wordgame/GameController.h"
#include "wordgame/RequestMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
struct CDispatchCase
{
    // Printed with a failure, as the rows share one test body.
    const char* m_case;
    // Posted in this order, which matters: a later message may drop what an earlier one left.
    std::vector<uint32_t> m_messages;
    // The complete set of fields held at the end; a field not listed here must be empty.
    std::vector<ERequestField> m_pending;
};

// The messages come from a worker thread as the referee's players post them; each request
// waits for its answer, and is closed by the worker when the test ends, whether or not the
// handler kept it.
TEST(EventDispatchTest, KeepsOnePendingRequestOfEachKindByTheRules)
{
    const CDispatchCase cases[] = {
        {"a challenge request leaves the move request pending",
         {KUJM_GET_MOVE, KUJM_GET_CHALLENGE},
         {REQUEST_GET_MOVE, REQUEST_GET_CHALLENGE}},
        {"cutting the move short drops both",
         {KUJM_GET_MOVE, KUJM_GET_CHALLENGE, KUJM_END_MOVE_NOW},
         {REQUEST_END_MOVE_NOW}},
        {"a notification drops the move request",
         {KUJM_GET_MOVE, KUJM_NOTIFY_MOVE},
         {REQUEST_NOTIFY_MOVE}},
        {"a new game keeps nothing", {KUJM_GET_MOVE, KUJM_NOTIFY_MOVE, KUJM_NEW_GAME}, {}},
        {"chat changes nothing", {KUJM_GET_MOVE, KUJM_CHAT}, {REQUEST_GET_MOVE}},
        {"the time used is asked while a notification is held",
         {KUJM_NOTIFY_MOVE, KUJM_GET_TIME_USED},
         {REQUEST_NOTIFY_MOVE, REQUEST_GET_TIME_USED}},
        {"nothing else drops the time-used request",
         {KUJM_GET_TIME_USED, KUJM_SET_STATE},
         {REQUEST_SET_STATE, REQUEST_GET_TIME_USED}},
        {"join game is never taken", {KUJM_GET_MOVE, KUJM_JOIN_GAME}, {REQUEST_GET_MOVE}},
    };
    for (const CDispatchCase& test : cases)
    {
        // Each row has its own context, services and handler, so no pending request carries over
        // into the next row.
        COrvexHandlerContext context;
        CHarnessServices services;
        CAbstractOrvexEventHandler handler(&context);
        services.m_handler = &handler;
        // Filled before the worker starts and left unchanged until it is joined, so both threads
        // can use it without a lock. It also keeps the requests alive after the handler drops
        // them.
        std::vector<CPlayerRequestPtr> requests;
        for (uint32_t message : test.m_messages)
            requests.push_back(MakeRequest(message, 0, nullptr));
        std::thread worker(
            [&]
            {
                for (size_t index = 0; index < requests.size(); ++index)
                    services.PostGameMessage(test.m_messages[index], requests[index]);
            });
        // Joining before the pump means the row's messages are all queued, in order, when delivery
        // begins, so the outcome doesn't depend on thread timing.
        worker.join();
        services.Pump();
        // Goes through every field and not just the expected ones, so a request wrongly kept fails
        // as surely as one wrongly dropped.
        for (int32_t field = 0; field < REQUEST_FIELD_COUNT; ++field)
        {
            bool expected = false;
            for (ERequestField pending : test.m_pending)
                expected = expected || pending == field;
            EXPECT_EQ(static_cast<bool>(handler.GetRequest(static_cast<ERequestField>(field))),
                      expected)
                << test.m_case << ", field " << field;
        }
        // Dropping a request must not answer it. In the second row the move and challenge requests
        // are gone from the handler, yet Close reports false for them as it does for the one still
        // held.
        for (const CPlayerRequestPtr& request : requests)
            EXPECT_FALSE(request->Close()) << test.m_case << ": nothing was answered";
    }
}

TEST(EventDispatchTest, AnInactiveHandlerTakesNothing)
{
    COrvexHandlerContext context;
    CAbstractOrvexEventHandler handler(&context);
    handler.SetActive(false);
    CHandlerRequest request;
    // The same request is offered twice, so only the active flag can explain the results 0 and
    // then 1.
    request.m_player = MakeRequest(KUJM_GET_MOVE, 0, nullptr);
    EXPECT_EQ(handler.HandleMessage(KUJM_GET_MOVE, request), 0);
    EXPECT_FALSE(handler.GetRequest(REQUEST_GET_MOVE));
    handler.SetActive(true);
    EXPECT_EQ(handler.HandleMessage(KUJM_GET_MOVE, request), 1);
    // Being active is not enough: a message number the handler has no use for also gives 0.
    EXPECT_EQ(handler.HandleMessage(WM_USER + 100, request), 0);
}

TEST(EventDispatchTest, DiffDisplayStateTakesRangesUntilTheySettle)
{
    COrvexHandlerContext context;
    CAbstractOrvexEventHandler handler(&context);
    CHintDisplayRecord first;
    first.m_firstB = 3;
    first.m_lastB = 3;
    first.m_direction = 1;
    // The result has a bit for each field taken from the record: B's two ends give 8 and 16, the
    // direction gives 1.
    EXPECT_EQ(handler.DiffDisplayState(first), 8 | 16 | 1);
    CHintDisplayRecord later;
    later.m_firstB = 5;
    later.m_direction = 0;
    later.m_firstA = 2;
    later.m_letter = 'q';
    // The new direction, A's start and the letter are taken, but B's start of 5 is not: it settled
    // at 3 with the first record, so bit 8 is missing. The direction may still change, from 1 to
    // 0.
    EXPECT_EQ(handler.DiffDisplayState(later), 1 | 2 | 32);
    EXPECT_EQ(handler.GetHintDisplay().m_firstB, 3);
    EXPECT_EQ(handler.GetHintDisplay().m_direction, 0);
    EXPECT_EQ(handler.GetHintDisplay().m_letter, 'q');
    // Fields left at their defaults count as not given, so an empty record changes nothing.
    EXPECT_EQ(handler.DiffDisplayState(CHintDisplayRecord()), 0);
}

// The board's animation switch, and the plays laid on it.
class CFakePlayBoard final : public IPlayBoard
{
public:
    void Redraw() override {}
    void ReturnNewTilesToRack() override {}
    void PlacePlayFromRack(const UIPlayRecord*) override {}
    bool GetBoardAnimations() const override { return m_animations; }
    void SetBoardAnimations(bool on) override { m_animations = on; }
    // Recorded apart from m_animations, so a test can tell a pause from a change of the player's
    // option.
    void PauseBoardAnimations(bool paused) override { m_paused = paused; }
    bool m_animations = true;
    bool m_paused = false;
};

class AutoCommitTest : public ::testing::Test
{
protected:
    void SetUp() override { PlatSetClock(&m_clock); }
    // The clock is a member of the fixture, so the platform must let go of its address before the
    // fixture is destroyed.
    void TearDown() override { PlatSetClock(nullptr); }

    CPlatFakeClock m_clock{100000};
    CTestLexicon m_lexicon;
    CGameTexts m_texts;
};

TEST_F(AutoCommitTest, CommitsTheBestMoveOneIntervalAfterTheLastTick)
{
    // Set here because the steps of 1,499 and 1 ms below depend on it, and the value is global.
    g_GenericData.m_autoCommitMs = 1500;
    CHandlerHarness game("AutoCommit");
    game.m_handler->SetAutoCommit(1);
    game.Start({"H:Ann"});
    ASSERT_TRUE(game.PumpUntil([&] { return game.HasRequest(REQUEST_GET_MOVE); }));
    // Copied before the commit, since the handler lets go of the request when it answers it.
    const CPlayerRequestPtr request = game.m_handler->GetRequest(REQUEST_GET_MOVE).m_player;
    // The tick at 1,499 ms must not restart the interval: if it did, the next tick would see 1 ms
    // elapsed and not 1,500. The limit itself counts as reached.
    m_clock.Advance(1499);
    game.m_handler->OnTick();
    EXPECT_TRUE(game.HasRequest(REQUEST_GET_MOVE)) << "not yet at 1,499 ms";
    m_clock.Advance(1);
    game.m_handler->OnTick();
    EXPECT_FALSE(game.HasRequest(REQUEST_GET_MOVE)) << "committed at 1,500 ms";
    EXPECT_FALSE(request->IsOpen());
    EXPECT_TRUE(request->Answer().IsPlacement());
    EXPECT_STREQ(request->Answer().m_word, game.m_handler->GetCandidate(0).m_word);

    // Without a request the interval only starts again.
    m_clock.Advance(1500);
    game.m_handler->OnTick();
    game.m_handler->SetAutoCommit(0);
}

// The automatic player holds the board's animations back while it plays and lets them run
// again after; the player's option is never its to change.
TEST_F(AutoCommitTest, TheAutomaticPlayerPausesTheBoardsAnimationsWhileItPlays)
{
    // Run with the option on and off, so code that forced it to either value would fail one of the
    // two rounds.
    for (const bool before : {true, false})
    {
        CHandlerHarness game(before ? "AutoAnimationsOn" : "AutoAnimationsOff");
        CFakePlayBoard board;
        board.m_animations = before;
        game.m_context.m_playBoard = &board;
        game.m_handler->SetAutoCommit(1);
        EXPECT_TRUE(board.m_paused) << "before " << before;
        EXPECT_EQ(board.m_animations, before);
        // Switching on twice and off once must end the pause, so the calls do not nest.
        game.m_handler->SetAutoCommit(1);
        game.m_handler->SetAutoCommit(0);
        EXPECT_FALSE(board.m_paused);
        EXPECT_EQ(board.m_animations, before);
        // The board is declared after the game and is destroyed first, so the context must drop
        // its pointer here.
        game.m_context.m_playBoard = nullptr;
    }
}

TEST_F(AutoCommitTest, GetMoveWordPastTheLastMoveLeavesTheOutputAlone)
{
    CHandlerHarness game("MoveWord");
    game.Start({"H:Ann", "H:Bob"});
    ASSERT_TRUE(game.PumpUntil([&] { return game.HasRequest(REQUEST_GET_MOVE); }));
    game.m_handler->ReplyPass();
    ASSERT_TRUE(game.PumpUntil([&] { return game.m_handler->GetMoveCount() == 1; }));
    std::string word = "untouched";
    EXPECT_TRUE(game.m_handler->GetMoveWord(0, &word));
    // A pass is a move without a word: the call succeeds and overwrites the string with an empty
    // one. With one move recorded, index 1 is the first one refused.
    EXPECT_EQ(word, "");
    word = "untouched";
    EXPECT_FALSE(game.m_handler->GetMoveWord(1, &word));
    EXPECT_EQ(word, "untouched");
}
} // namespace
