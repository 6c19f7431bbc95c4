/*
 * Runs CGameController against fake machines, from choosing the rules and seating the players to
 * loading a saved game and taking over as host. A test puts a setup into a machine's m_nextSetup,
 * which StartNewGame picks up, and then looks at the referee, its players and the machine's
 * message counts. Games run on while the test does, so results that take time are awaited with
 * WaitUntil. Tests with several machines join them to the fixture's network under different nodes,
 * and stop a controller before the user-interface threads that serve it.
 */
#include "wordgame/GameController.h"
#include "tests/wordgame/FakeGameMachine.h"
#include "tests/wordgame/TestLexicon.h"
#include "tests/wordgame/TestPlayers.h"
#include "wordgame/GameRules.h"
#include "wordgame/InterfacePlayer.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/Referee.h"
#include "wordgame/RemotePlayer.h"
#include "wordgame/RequestMessages.h"
#include "wordgame/ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

namespace
{
constexpr uint32_t kHost = 10;
constexpr uint32_t kClientA = 20;
constexpr uint32_t kClientB = 30;

void SetSeat(CGameSetup& setup, int32_t seat, uint32_t kind, uint32_t node, int32_t strength = 0)
{
    CGameSetupSeat& entry = setup.m_seats[seat];
    entry.m_kind = kind;
    std::snprintf(entry.m_name, sizeof entry.m_name, "Seat%d", seat);
    entry.m_node = node;
    entry.m_strength = strength;
    entry.m_tileCount = 7;
    // The count grows to cover the highest seat set: filling seat 2 makes it 3, whatever order the
    // seats are filled in.
    setup.m_playerCount = std::max<uint32_t>(setup.m_playerCount, static_cast<uint32_t>(seat + 1));
}

// Client A's view of a game hosted at kHost: the host's human in seat 0, then a remote seat at
// each of remoteNodes.
CGameSetup ClientASetup(std::initializer_list<uint32_t> remoteNodes)
{
    CGameSetup setup;
    SetSeat(setup, 0, PT_HUMAN, kHost);
    int32_t seat = 1;
    // Remote seats are numbered from 1 in list order. A node given twice gets two seats, as with
    // client B in the last test.
    for (uint32_t node : remoteNodes)
        SetSeat(setup, seat++, PT_REMOTE, node);
    setup.m_localNode = kClientA;
    setup.m_hostNode = kHost;
    return setup;
}

class GameControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window thread runs before a controller exists, so requests from a game find someone
        // to answer them.
        m_machine.StartUi();
        m_controller = std::make_unique<CGameController>(&m_machine);
        m_controller->SetComputerDelay(0);
    }

    void TearDown() override
    {
        // The controller goes first, while the window it posts to is still served.
        m_controller.reset();
        m_machine.StopUi();
    }

    CTestLexicon m_lexicon;
    CFakeNetwork m_network;
    CFakeMachine m_machine{kHost, &m_network};
    std::unique_ptr<CGameController> m_controller;
};
} // namespace

TEST_F(GameControllerTest, TheLessonAndThePlayerCountChooseTheRuleSet)
{
    // One row of the table; a -1 in the lengths or the tiles dealt means that the value is not
    // checked for that lesson.
    struct Case
    {
        uint32_t lesson;
        uint32_t players;
        int32_t gameType;
        int32_t minLength;
        int32_t maxLength;
        int32_t tilesDealt;
    };
    // From lesson 4 to lesson 10 the rows follow one pattern, with words of exactly lesson - 2
    // letters: lesson 7 gives 5. Lesson 11 allows a range of 2 to 7 instead.
    const Case cases[] = {
        {3, 1, GAME_STANDARD, -1, -1, 7},       {3, 2, GAME_STANDARD, -1, -1, 7},
        {4, 1, GAME_SCHOOL_ANAGRAM, 2, 2, 8},   {7, 1, GAME_SCHOOL_ANAGRAM, 5, 5, 8},
        {10, 1, GAME_SCHOOL_ANAGRAM, 8, 8, 8},  {11, 1, GAME_SCHOOL_ANAGRAM, 2, 7, 7},
        {12, 1, GAME_SCHOOL_HOOK, -1, -1, -1},  {13, 1, GAME_SCHOOL_SUFFIX, -1, -1, 8},
        {14, 1, GAME_SCHOOL_PREFIX, -1, -1, 8}, {15, 1, GAME_MOVE_LIMIT, -1, -1, -1},
        {17, 1, GAME_MOVE_LIMIT, -1, -1, -1},
    };
    const CGameRules* onePlayer = nullptr;
    const CGameRules* severalPlayers = nullptr;
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(testing::Message() << "lesson " << entry.lesson << ", " << entry.players);
        CGameSetup setup;
        setup.m_lesson = entry.lesson;
        SetSeat(setup, 0, PT_AI, kHost);
        if (entry.players == 2)
            SetSeat(setup, 1, PT_AI, kHost);
        // Automatic challenges are switched off in every setup, so the 1 expected of the
        // one-player rules cannot have come from the option.
        setup.m_autoChallenge = 0;
        setup.m_timePenalties = 1;
        m_machine.m_nextSetup = setup;
        ASSERT_TRUE(m_controller->StartNewGame());
        // The game itself does not matter here; the referee still gives its rules after the stop.
        m_controller->Stop(false);
        const CGameRules* rules = m_controller->GetReferee().GetRules();
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(rules->m_gameType, entry.gameType);
        if (entry.minLength >= 0)
        {
            EXPECT_EQ(rules->m_minWordLength, entry.minLength);
            EXPECT_EQ(rules->m_maxWordLength, entry.maxLength);
        }
        if (entry.tilesDealt >= 0)
        {
            EXPECT_EQ(rules->m_tilesDealt, entry.tilesDealt);
        }
        if (entry.lesson == 3)
        {
            // Both rule sets of lesson 3 are kept and read after the loop, when games with other
            // rules have been started, so they must outlive their own game.
            EXPECT_EQ(rules->m_timePenalties, 1);
            (entry.players == 1 ? onePlayer : severalPlayers) = rules;
        }
    }
    // Alone, a player always has automatic challenges; with others the option decides.
    ASSERT_NE(onePlayer, nullptr);
    ASSERT_NE(severalPlayers, nullptr);
    EXPECT_NE(onePlayer, severalPlayers);
    EXPECT_EQ(onePlayer->m_autoChallenge, 1);
    EXPECT_EQ(severalPlayers->m_autoChallenge, 0);
}

TEST_F(GameControllerTest, LessonsThatSelectNoRuleSetStartNothing)
{
    // These values lie on both sides of the lessons 3 to 17 used in the table above.
    for (uint32_t lesson : {0u, 1u, 2u, 18u, 1000u})
    {
        CGameSetup setup;
        setup.m_lesson = lesson;
        SetSeat(setup, 0, PT_AI, kHost);
        m_machine.m_nextSetup = setup;
        EXPECT_FALSE(m_controller->StartNewGame()) << lesson;
        EXPECT_FALSE(m_controller->GetReferee().IsRunning()) << lesson;
    }
    // A setup with no seat filled and its lesson left at the default must be refused as well.
    CGameSetup empty;
    m_machine.m_nextSetup = empty;
    EXPECT_FALSE(m_controller->StartNewGame());
}

TEST_F(GameControllerTest, TheHostSeatsEachKindAndAClientSeatsRemotePlayers)
{
    CGameSetup setup;
    SetSeat(setup, 0, PT_HUMAN, kHost);
    SetSeat(setup, 1, PT_AI, kHost, 1700);
    SetSeat(setup, 2, PT_REMOTE, kClientA);
    setup.m_localNode = kHost;
    setup.m_hostNode = kHost;
    m_machine.m_nextSetup = setup;
    ASSERT_TRUE(m_controller->StartNewGame());
    m_controller->Stop(true);
    CReferee& referee = m_controller->GetReferee();
    EXPECT_TRUE(referee.IsHost());
    // The casts check which class sits in a seat: the setup's kind decides it on the host, while
    // on a client it also depends on whose node the seat has.
    auto* human = dynamic_cast<CInterfacePlayer*>(referee.GetPlayer(0));
    ASSERT_NE(human, nullptr);
    EXPECT_FALSE(human->IsNetworkClient());
    auto* computer = dynamic_cast<COrvexPlayer*>(referee.GetPlayer(1));
    ASSERT_NE(computer, nullptr);
    // The strength given to the seat arrives as the computer player's rating.
    EXPECT_EQ(computer->GetRating(), 1700);
    auto* remote = dynamic_cast<CRemotePlayer*>(referee.GetPlayer(2));
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(remote->IsHostSide());
    EXPECT_EQ(remote->GetNode(), kClientA);

    // The same setup at client A: its own seat is a human here, every other a remote seat.
    setup.m_localNode = kClientA;
    m_machine.m_nextSetup = setup;
    ASSERT_TRUE(m_controller->StartNewGame());
    // The loop has to be running before the stop, or the stop would have none to end and the count
    // of halts below would come out lower.
    EXPECT_TRUE(WaitUntil([&] { return referee.IsRunning(); }, kTestWaitMs));
    // A client waits for the host's game; a halt ends that wait at once.
    m_controller->Stop(true);
    EXPECT_FALSE(referee.IsHost());
    // Even the computer in seat 1 is a remote player here, because it plays on the host.
    for (int32_t seat : {0, 1})
    {
        auto* seen = dynamic_cast<CRemotePlayer*>(referee.GetPlayer(seat));
        ASSERT_NE(seen, nullptr) << seat;
        EXPECT_FALSE(seen->IsHostSide());
    }
    auto* own = dynamic_cast<CInterfacePlayer*>(referee.GetPlayer(2));
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->IsNetworkClient());
    // Each stop ended a running loop; every start and stop reset the window first.
    EXPECT_EQ(m_machine.CountSent(KUJM_GAME_HALTED), 2);
    // Two starts and two stops make the four.
    EXPECT_EQ(m_machine.CountSent(KUJM_NEW_GAME), 4);
}

TEST_F(GameControllerTest, AMachineWithoutASeatLeavesTheGameRunning)
{
    CGameSetup setup;
    SetSeat(setup, 0, PT_HUMAN, kHost);
    SetSeat(setup, 1, PT_REMOTE, kClientA);
    setup.m_localNode = kHost;
    setup.m_hostNode = kHost;
    m_machine.m_nextSetup = setup;
    ASSERT_TRUE(m_controller->StartNewGame());
    CReferee& referee = m_controller->GetReferee();
    // The counts are taken once the game is running, so that later differences come from
    // RemovePlayer alone.
    ASSERT_TRUE(WaitUntil([&] { return referee.IsRunning(); }, kTestWaitMs));
    const int32_t halts = m_machine.CountSent(KUJM_GAME_HALTED);
    const int32_t restarts = m_machine.CountSent(KUJM_NEW_GAME);
    // Client B's node has no seat in this setup, so however often it is removed, the game must not
    // halt, restart or lose a seat.
    for (int32_t round = 0; round < 100; ++round)
        m_controller->RemovePlayer(kClientB);
    EXPECT_FALSE(m_controller->IsHalted());
    EXPECT_TRUE(referee.IsRunning());
    EXPECT_EQ(m_machine.CountSent(KUJM_GAME_HALTED), halts);
    EXPECT_EQ(m_machine.CountSent(KUJM_NEW_GAME), restarts);
    EXPECT_FALSE(referee.IsSlotRemoved(1));

    // Client A does hold seat 1, so the same call now marks the seat as removed and halts the game
    // exactly once.
    m_controller->RemovePlayer(kClientA);
    EXPECT_TRUE(referee.IsSlotRemoved(1));
    EXPECT_EQ(m_machine.CountSent(KUJM_GAME_HALTED), halts + 1);
    m_controller->Stop(false);
}

TEST_F(GameControllerTest, AGameSavedByAClientIsPlayedHereAgainstTheComputer)
{
    // In this setup the local node is client A, whose seat is 1. After loading, that seat must
    // belong to the person at this machine, although the machine's own node is kHost, and seats 0
    // and 2 must be computers.
    const CGameSetup setup = ClientASetup({kClientA, kClientB});
    std::unique_ptr<CGameRules> rules(CreateStandardRulesB());
    CGameState game;
    game.Init(rules.get(), 3);
    game.SetInitialRack(0, "acdeftt");
    game.SetInitialRack(1, "eeiinno");
    game.SetInitialRack(2, "aorrstu");
    std::stringstream saved;
    m_machine.WriteGameSetup(setup, saved);
    // The game follows the setup in the same stream, which LoadGame is then given as a whole.
    game.Save(saved);

    std::unique_ptr<CLexiconCursor> lexicon(rules->NewLexiconCursor());
    m_machine.m_onGetMove = [&lexicon](const CPlayerRequestPtr& request)
    {
        // The window plays the person's part: it picks a scripted move for the seat that asks, so
        // the game can reach its end unattended.
        request->AnswerMove(
            ChooseScriptedMove(*request->m_game, static_cast<int32_t>(request->Seat()), *lexicon));
    };
    ASSERT_TRUE(m_controller->LoadGame(saved));
    CReferee& referee = m_controller->GetReferee();
    EXPECT_TRUE(referee.IsHost());
    EXPECT_NE(dynamic_cast<COrvexPlayer*>(referee.GetPlayer(0)), nullptr);
    auto* own = dynamic_cast<CInterfacePlayer*>(referee.GetPlayer(1));
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->IsNetworkClient());
    EXPECT_NE(dynamic_cast<COrvexPlayer*>(referee.GetPlayer(2)), nullptr);
    // A whole game is played out here, so the bound is far longer than for a single event.
    ASSERT_TRUE(WaitUntil([&] { return !referee.IsRunning(); }, 60000));
    const CGameState played = referee.CopyGameState();
    EXPECT_TRUE(played.IsGameOver());
    // With three seats, more than six moves means that play went past two full rounds.
    EXPECT_GT(played.GetMoveCount(), 6);
    EXPECT_GT(m_machine.CountPosted(KUJM_GET_MOVE), 0);
}

// The host left right after its start: its game never reached this machine, which deals one
// as the new host and sends it to the others.
TEST_F(GameControllerTest, ANewHostWithoutTheOldHostsGameDealsOne)
{
    // Client B needs no game of its own, but it must be on the network: a message to a node that
    // has not joined fails and is not counted, and the last check counts messages on the state
    // channel.
    CFakeMachine clientB(kClientB, &m_network);
    clientB.StartUi();
    const CGameSetup setup = ClientASetup({kClientA, kClientB});
    CFakeMachine clientA(kClientA, &m_network);
    clientA.m_nextSetup = setup;
    clientA.StartUi();
    CGameController client(&clientA);
    ASSERT_TRUE(client.StartNewGame());
    CReferee& referee = client.GetReferee();
    // The host is removed before any state has been sent to client A, so there is no game to carry
    // on with.
    client.RemovePlayer(kHost);
    EXPECT_FALSE(referee.IsGameDealt());
    client.MigrateHost();
    // Seat 0 was the old host's and loses its turn without asking a window. The first request to
    // client A's window is therefore for its own seat 1, and nobody answers it, which holds the
    // game still for the checks.
    ASSERT_TRUE(WaitUntil([&] { return clientA.CountPosted(KUJM_GET_MOVE) == 1; }, kTestWaitMs));
    const CGameState dealt = referee.CopyGameState();
    EXPECT_TRUE(dealt.GetMove(0)->IsDroppedTurn());
    // Seat 2 belongs to client B; its full rack shows that the new host dealt to the other seats
    // too.
    EXPECT_EQ(std::strlen(dealt.GetRack(2)), 7u);
    // The state may go out after the move request has been posted, so it is awaited and not read
    // at once.
    EXPECT_TRUE(WaitUntil([&] { return m_network.SentOnChannel(CHANNEL_STATE) > 0; }, kTestWaitMs));
    client.Stop(false);
    clientA.StopUi();
    clientB.StopUi();
}

TEST_F(GameControllerTest, RemovingTheHostStartsNothingUntilTheMigration)
{
    CFakeMachine clientB(kClientB, &m_network);
    // Both are written on client B's user-interface thread and read on the test's, hence the
    // atomics.
    std::atomic<int> told{0};
    std::atomic<uint32_t> newHost{0};
    clientB.m_onChangeHost = [&](uint32_t node)
    {
        // The node is stored before the count goes up, so a reader that sees the count at 1 also
        // sees the right node.
        newHost = node;
        ++told;
    };
    clientB.StartUi();
    // This machine is client A of a game hosted at kHost (which is gone) with two seats at B.
    const CGameSetup setup = ClientASetup({kClientA, kClientB, kClientB});
    CFakeMachine clientA(kClientA, &m_network);
    clientA.m_nextSetup = setup;
    clientA.StartUi();
    CGameController client(&clientA);
    ASSERT_TRUE(client.StartNewGame());
    // The host's game reaches A before the host goes.
    std::unique_ptr<CGameRules> rules(CreateStandardRulesB());
    CGameState hosted;
    hosted.Init(rules.get(), 4);
    // The four racks are all different, so finding the last one at client A shows that this very
    // game has arrived.
    const char* racks[] = {"acdeftt", "eeiinno", "aorrstu", "bgllmpw"};
    for (int32_t seat = 0; seat < 4; ++seat)
        hosted.SetInitialRack(seat, racks[seat]);
    std::ostringstream text;
    hosted.Save(text);
    const std::string saved = text.str();
    // The fixture's machine acts as the old host and sends the saved text as the state message's
    // payload; it runs no controller in this test.
    m_machine.RemoteMessageSend(kHost, kClientA, kNetKindState, saved.data(),
                                static_cast<uint32_t>(saved.size()), CHANNEL_STATE);
    // Removing the host before the state had been taken in would test the other case, in which the
    // new host has to deal.
    ASSERT_TRUE(WaitUntil(
        [&] { return std::string(client.GetReferee().CopyGameState().GetRack(3)) == racks[3]; },
        kTestWaitMs));
    client.RemovePlayer(kHost);
    // Between the removal and the migration the client stays halted, with the old host's seat
    // already marked as removed.
    EXPECT_TRUE(client.IsHalted());
    EXPECT_FALSE(client.GetReferee().IsRunning());
    EXPECT_TRUE(client.GetReferee().IsSlotRemoved(0));

    client.MigrateHost();
    EXPECT_FALSE(client.IsHalted());
    EXPECT_TRUE(client.GetReferee().IsHost());
    // The old host's seat gives a dropped turn; then A's own seat waits for its person.
    EXPECT_TRUE(client.GetReferee().IsRunning());
    // The count stays at 1 because the handler for moves is not set: client A's request is left
    // unanswered and play stops at seat 1.
    EXPECT_TRUE(WaitUntil([&] { return clientA.CountPosted(KUJM_GET_MOVE) == 1; }, kTestWaitMs));
    EXPECT_TRUE(client.GetReferee().CopyGameState().GetMove(0)->IsDroppedTurn());
    EXPECT_TRUE(WaitUntil([&] { return told.load() == 1; }, kTestWaitMs));
    EXPECT_EQ(newHost.load(), kClientA);
    // Client B holds two seats but is told once: the notice goes to a machine, not to a seat.
    EXPECT_EQ(m_network.SentOnChannel(CHANNEL_REMOTE_MIGRATEHOST), 1);
    client.Stop(false);
    // The threads are joined before the function ends, because client B's handler refers to the
    // local variables above.
    clientA.StopUi();
    clientB.StopUi();
}
