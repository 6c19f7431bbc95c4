/*
 * Sends move records between fake machines on one fake network and checks which of them the
 * receiving side takes. SendMoveToPeers stamps a record with a game state and a move count, and
 * WaitForPeerMove, reached through the fixture's Wait, compares that stamp and the sender with
 * what it expects. A host can add a CClientRecordCheck, which judges the content of a client's
 * record as well. Wait gives 0 for a record taken and -1 when the time runs out. The last test
 * drives the other end, a CRemotePlayer that decides which moves are sent at all.
 */
#include "wordgame/MoveRelay.h"
#include "tests/wordgame/FakeGameMachine.h"
#include "tests/wordgame/TestLexicon.h"
#include "tests/wordgame/TestPlayers.h"
#include "wordgame/GameRules.h"
#include "wordgame/RemotePlayer.h"
#include "wordgame/SubtractiveRng.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
constexpr uint32_t kHost = 1;
constexpr uint32_t kClient = 2;
// Records are queued before a wait starts, so this time is spent in full just by the waits that
// are expected to fail.
constexpr uint32_t kShortWaitMs = 100;

// Builds an across play without blanks. The tile count is the word's length, which is right when
// no letter is already on the board: "cat" gives 3.
CMove Placement(const char* word, int32_t line, int32_t start)
{
    CMove move;
    move.Set(word, line, start, true, -1, -1, false,
             static_cast<uint8_t>(std::char_traits<char>::length(word)));
    return move;
}

CMove Challenge(int32_t seat)
{
    CMove challenge;
    // A new record has -1 here, and a seat number in its place is what turns it into a challenge.
    challenge.m_challenger = static_cast<int8_t>(seat);
    return challenge;
}

class MoveRelayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_rules.reset(CreateStandardRulesB());
        m_game.Init(m_rules.get(), 2);
        // Seat 0 holds a, c and t, so it can lay "cat", "act" and "tac" alike. Tests that change
        // the word therefore never fail for want of tiles.
        m_game.SetInitialRack(0, "acdeftt");
        m_game.SetInitialRack(1, "eeiinno");
    }

    // Passes no events, so a wait ends with a record or with the time limit. The expected position
    // comes from the game given here, which lets a test wait on behalf of an earlier or a later
    // state.
    int32_t Wait(CFakeMachine& machine, const CGameState& game, int32_t channel, uint32_t sender,
                 CMove* received, const CClientRecordCheck* check = nullptr)
    {
        return WaitForPeerMove(machine, received, game, channel, kShortWaitMs, nullptr, 0,
                               game.GetMoveCount(), sender, check);
    }

    CTestLexicon m_lexicon;
    // Declared before the game, which is given a bare pointer to the rules, so that the rules are
    // destroyed after it.
    std::unique_ptr<CGameRules> m_rules;
    CGameState m_game;
    // The machines below take the address of this network, so it has to be constructed first and
    // destroyed last.
    CFakeNetwork m_network;
    CFakeMachine m_host{kHost, &m_network};
    CFakeMachine m_client{kClient, &m_network};
};
} // namespace

// The record is stamped for the opening position, while the first wait is for the position one
// play later. A mismatch of position must leave the record in the queue, because the receiver may
// still come to need it.
TEST_F(MoveRelayTest, ARecordOfAnotherPositionWaitsAndIsNeverTakenForIt)
{
    CMove stale = Placement("cat", 7, 6);
    ASSERT_EQ(SendMoveToPeers(m_client, kClient, kHost, stale, m_game, CHANNEL_MOVE, 0), 0);
    CGameState later = m_game;
    CMove play = Placement("act", 7, 7);
    ASSERT_EQ(later.PlayMove(&play), 0);
    // A fixed seed makes the refilled rack the same on each run.
    CSubtractiveRng generator(3);
    later.RefillRack(generator);

    CMove received;
    EXPECT_EQ(Wait(m_host, later, CHANNEL_MOVE, kClient, &received), -1);
    EXPECT_EQ(m_host.QueuedMessages(CHANNEL_MOVE), 1u);
    // Its own position takes it.
    EXPECT_EQ(Wait(m_host, m_game, CHANNEL_MOVE, kClient, &received), 0);
    EXPECT_STREQ(received.m_word, "cat");
    EXPECT_EQ(m_host.QueuedMessages(CHANNEL_MOVE), 0u);
}

// The second wait names machine 9 as the sender and gets the record. That shows the sender alone
// kept the first wait from taking it.
TEST_F(MoveRelayTest, AClientTakesOnlyItsHostsRelays)
{
    CFakeMachine stranger(9, &m_network);
    CMove play = Placement("cat", 7, 6);
    ASSERT_EQ(SendMoveToPeers(stranger, 9, kClient, play, m_game, CHANNEL_MOVE, 0), 0);
    CMove received;
    EXPECT_EQ(Wait(m_client, m_game, CHANNEL_MOVE, kHost, &received), -1);
    EXPECT_EQ(m_client.QueuedMessages(CHANNEL_MOVE), 1u);
    EXPECT_EQ(Wait(m_client, m_game, CHANNEL_MOVE, 9, &received), 0);
}

TEST_F(MoveRelayTest, AChallengeTheHostUpheldWithdrawsThePlayAtTheClientToo)
{
    // "tac" is the word the challenge removes and "cat" the one that stands, so both outcomes go
    // through the same steps.
    for (const char* word : {"tac", "cat"})
    {
        SCOPED_TRACE(word);
        CGameState client = m_game;
        CMove play = Placement(word, 7, 6);
        ASSERT_EQ(client.PlayMove(&play), 0);
        // Copied after the play, so host and client share one history and differ just by the
        // challenge that follows.
        CGameState host = client;
        CMove challenge = Challenge(1);
        ASSERT_EQ(host.PlayMove(&challenge), 0);
        const bool withdrawn = host.GetMove(0)->m_withdrawn != 0;
        EXPECT_EQ(withdrawn, std::strcmp(word, "tac") == 0);
        // The host stamps the relay with its position after the challenge.
        ASSERT_EQ(SendMoveToPeers(m_host, kHost, kClient, challenge, host, CHANNEL_MOVE_ONE,
                                  host.GetMoveCount()),
                  0);
        CMove received;
        ASSERT_EQ(Wait(m_client, client, CHANNEL_MOVE_ONE, kHost, &received), 0);
        // Has to be asked before the client plays the challenge: the client judges it against its
        // own state, where the play still stands, and must reach the host's verdict.
        EXPECT_EQ(CheckPeerChallenge(received, client, client.GetMoveCount()), withdrawn);
        ASSERT_EQ(client.PlayMove(&received), 0);
        // Equal checksums show that the relayed challenge brought the client to the same state as
        // the host.
        EXPECT_EQ(client.ComputeChecksum(client.GetMoveCount(), false),
                  host.ComputeChecksum(host.GetMoveCount(), false));
    }
}

TEST_F(MoveRelayTest, TheHostRefusesRecordsNoClientOfOursSends)
{
    CClientRecordCheck check;
    check.m_seat = 0;
    // Holds the check by reference, so the later changes to the seat and the penalty round apply
    // to the calls after them.
    auto accepted = [&](const CMove& record)
    { return IsAcceptableClientRecord(record, m_game, check); };
    EXPECT_TRUE(accepted(Placement("cat", 7, 6)));
    CMove pass;
    pass.InitTiles("");
    EXPECT_TRUE(accepted(pass));
    CMove exchange;
    exchange.InitTiles("ac");
    EXPECT_TRUE(accepted(exchange));

    struct Bad
    {
        const char* what;
        void (*damage)(CMove&);
    };
    // Each entry spoils one thing in a play that was accepted above, so a refusal can be put down
    // to that change. For the word past the edge, three letters from 13 would need squares 13, 14
    // and 15, and 14 is the last.
    const Bad bad[] = {
        {"line off the board", [](CMove& m) { m.m_line = 15; }},
        {"start before the board", [](CMove& m) { m.m_start = -3; }},
        {"word past the edge", [](CMove& m) { m.m_start = 13; }},
        {"word without its end", [](CMove& m) { std::memset(m.m_word, 'c', sizeof m.m_word); }},
        {"tile code above 127", [](CMove& m) { m.m_word[1] = static_cast<char>(0xE1); }},
        {"a draw of its own", [](CMove& m) { m.SetDrawnTiles("zzz"); }},
        {"more tiles drawn than laid", [](CMove& m) { m.m_tileCount = 7; }},
        {"blank outside the word", [](CMove& m) { m.m_blank1 = 9; }},
        {"a lost turn", [](CMove& m) { m.m_lostTurnOf = 0; }},
        {"a dropped turn", [](CMove& m) { m.m_droppedTurn = 1; }},
        {"a score of its own", [](CMove& m) { m.m_adjustment = 1; }},
        {"an upper-case word", [](CMove& m) { m.m_word[0] = 'C'; }},
    };
    for (const Bad& entry : bad)
    {
        // Built anew for each entry, so that the damage does not add up.
        CMove record = Placement("cat", 7, 6);
        entry.damage(record);
        EXPECT_FALSE(accepted(record)) << entry.what;
    }
    // Not this seat's turn, not this seat's challenge, nothing to challenge.
    check.m_seat = 1;
    EXPECT_FALSE(accepted(Placement("cat", 7, 6)));
    check.m_seat = 0;
    EXPECT_FALSE(accepted(Challenge(1)));
    // The seat is right this time, but no play has been made that it could challenge.
    EXPECT_FALSE(accepted(Challenge(0)));
    // The time penalty round takes a penalty and nothing else.
    check.m_penaltyRound = true;
    CMove penalty;
    penalty.InitAdjustment(-20);
    EXPECT_TRUE(accepted(penalty));
    // The sign decides here: -20 passed as a penalty, while a gain of 30 is refused.
    penalty.InitAdjustment(30);
    EXPECT_FALSE(accepted(penalty));
    // The same pass was accepted before the penalty round began.
    EXPECT_FALSE(accepted(pass));
}

// A refused record is removed from the queue, unlike one of another position or sender, which
// stays. Otherwise it would lie ahead of the good record that the seat sends next.
TEST_F(MoveRelayTest, TheHostDropsARefusedRecordAndWaitsForAGoodOne)
{
    CMove forged = Placement("cat", 7, 6);
    // A client may not name the tiles it draws, so this addition spoils a play that is otherwise
    // acceptable.
    forged.SetDrawnTiles("??");
    SendMoveToPeers(m_client, kClient, kHost, forged, m_game, CHANNEL_MOVE, 0);
    CClientRecordCheck check;
    CMove received;
    EXPECT_EQ(Wait(m_host, m_game, CHANNEL_MOVE, kClient, &received, &check), -1);
    EXPECT_EQ(m_host.QueuedMessages(CHANNEL_MOVE), 0u);
    CMove good = Placement("cat", 7, 6);
    SendMoveToPeers(m_client, kClient, kHost, good, m_game, CHANNEL_MOVE, 0);
    EXPECT_EQ(Wait(m_host, m_game, CHANNEL_MOVE, kClient, &received, &check), 0);
    // A record from another machine on this seat's channel is not the seat's.
    SendMoveToPeers(m_host, kHost, kHost, good, m_game, CHANNEL_MOVE, 0);
    EXPECT_EQ(Wait(m_host, m_game, CHANNEL_MOVE, kClient, &received, &check), -1);
}

TEST_F(MoveRelayTest, TheHostRelaysRecordsButNotTurnsEveryMachineMakesItself)
{
    // Four seats give the relay challenges by seats other than the client's own seat 1.
    CGameState four;
    four.Init(m_rules.get(), 4);
    const char* racks[] = {"acdeftt", "eeiinno", "aorrstu", "bgllmpw"};
    for (int32_t seat = 0; seat < 4; ++seat)
        four.SetInitialRack(seat, racks[seat]);
    CRemotePlayer relay(&m_host, kHost, kClient, true);
    relay.Attach(four, m_rules.get(), 1);
    EXPECT_EQ(m_network.SentOnChannel(CHANNEL_STATE), 1);
    CEvent wake(false, false);

    CMove play = Placement("tac", 7, 6);
    NotifyPlayerOfMove(relay, play, &wake);
    EXPECT_EQ(m_network.SentOnChannel(CHANNEL_MOVE), 1);
    // The referee's own challenge names seat 4, whose channel would be the host change's.
    NotifyPlayerOfMove(relay, Challenge(4), &wake);
    EXPECT_EQ(m_network.SentOnChannel(CHANNEL_REMOTE_MIGRATEHOST), 0);
    CMove dropped;
    dropped.InitDroppedTurn();
    NotifyPlayerOfMove(relay, dropped, &wake);
    CMove lost;
    lost.InitLostTurn(0, "aorrstu");
    NotifyPlayerOfMove(relay, lost, &wake);
    EXPECT_EQ(m_network.SentOnChannel(CHANNEL_MOVE_ONE), 0);
    EXPECT_EQ(m_network.SentOnChannel(CHANNEL_MOVE_TWO), 0);
    // A challenge by a seat travels on that seat's channel.
    CGameState fresh = four;
    CMove again = Placement("tac", 7, 6);
    ASSERT_EQ(fresh.PlayMove(&again), 0);
    relay.Attach(fresh, m_rules.get(), 1);
    NotifyPlayerOfMove(relay, Challenge(2), &wake);
    EXPECT_EQ(m_network.SentOnChannel(CHANNEL_MOVE_TWO), 1);
}
