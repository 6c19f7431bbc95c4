/*
 * Plays out challenges on small games with fixed racks and checks what they do to the record, the
 * board, the racks and the turn order. A challenge goes through PlayMove like a move but adds no
 * record: it marks the last play as challenged or withdraws it. A failed one may leave the
 * challenger a pending lost turn, which is served later as a record of its own. The helpers play a
 * word and serve such a turn.
 */
#include "tests/wordgame/GameModelTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
// Without drawn tiles the move goes in with no draw set. A failed assertion leaves only this
// helper, not the calling test, which then runs on.
void Play(CGameState& game, const char* word, int32_t row, int32_t column, bool across,
          const char* drawn = nullptr)
{
    CMove move = Placement(game, word, row, column, across);
    if (drawn)
        move.SetDrawnTiles(drawn);
    ASSERT_EQ(game.PlayMove(&move), MOVE_APPLIED) << word;
}

void ServeLostTurn(CGameState& game)
{
    const CPlayerRecord& player = game.GetPlayerRecord(game.GetSeatOnTurn());
    // The last entry is read at count minus one; with an unsigned count of 0 that index would wrap
    // round, so the check has to stop the helper first.
    ASSERT_GT(player.m_pendingLostTurnCount, 0u);
    CMove lost;
    lost.InitLostTurn(
        static_cast<uint16_t>(player.m_pendingLostTurns[player.m_pendingLostTurnCount - 1]),
        player.m_rack);
    ASSERT_EQ(game.PlayMove(&lost), MOVE_APPLIED);
}
} // namespace

TEST(Challenge, NothingToChallengeAtTheStart)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quiz", "abc"});
    CMove challenge = Challenge(1);
    EXPECT_EQ(game.PlayMove(&challenge), MOVE_NOTHING_TO_CHALLENGE);
    EXPECT_FALSE(game.CanChallenge(1));
}

TEST(Challenge, FailedChallengeCostsTheChallengerATurn)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quizaen", "abcdefg"});
    Play(game, "quiz", 7, 7, true);
    EXPECT_FALSE(game.LastMoveFormedInvalidWord());
    EXPECT_FALSE(game.CanChallenge(0));
    EXPECT_TRUE(game.CanChallenge(1));
    // Taken before the challenge as a reference. Afterwards the checksum differs with false as the
    // second argument and is the same with true, which leaves the challenge out.
    const uint32_t unchallenged = game.ComputeChecksum(1, false);
    CMove challenge = Challenge(1);
    ASSERT_EQ(game.PlayMove(&challenge), MOVE_APPLIED);
    // Still one record: the challenge is noted on the play itself, whose score stands.
    EXPECT_EQ(game.GetMoveCount(), 1);
    EXPECT_EQ(game.GetMove(0)->m_challengedBy, 1);
    EXPECT_EQ(game.GetMove(0)->m_score, 44);
    EXPECT_FALSE(game.CanChallenge(1));
    // A play can be challenged only once, even if the first challenge failed.
    CMove again = Challenge(1);
    EXPECT_EQ(game.PlayMove(&again), MOVE_NOTHING_TO_CHALLENGE);
    EXPECT_NE(game.ComputeChecksum(1, false), unchallenged);
    EXPECT_EQ(game.ComputeChecksum(1, true), unchallenged);
    const CPlayerRecord& challenger = game.GetPlayerRecord(1);
    ASSERT_EQ(challenger.m_pendingLostTurnCount, 1u);
    EXPECT_EQ(challenger.m_pendingLostTurns[0], 0u);

    ServeLostTurn(game);
    EXPECT_EQ(game.GetPlayerRecord(1).m_pendingLostTurnCount, 0u);
    // The lost turn keeps the whole rack, as nothing was played or exchanged.
    EXPECT_STREQ(game.GetMove(1)->m_leave, "abcdefg");
    EXPECT_TRUE(game.GetMove(1)->IsLostTurn());
    EXPECT_EQ(game.GetSeatOnTurn(), 0);
    // A replay serves the lost turn again from the replayed play's failed challenge.
    EXPECT_EQ(game.ReplayTo(1), MOVE_APPLIED);
    // Stopping after record 0 brings the debt back, because the failed challenge is stored with
    // the play; going on through record 1 pays it again.
    EXPECT_EQ(game.GetPlayerRecord(1).m_pendingLostTurnCount, 1u);
    EXPECT_EQ(game.ReplayTo(2), MOVE_APPLIED);
    EXPECT_EQ(game.GetPlayerRecord(1).m_pendingLostTurnCount, 0u);
}

TEST(Challenge, FailedChallengeWithoutTheLoseTurnRule)
{
    const CGameRulesPtr rules = StandardRules();
    // Changed before the game is created, so the rule holds from the first move.
    rules->m_loseTurnOnFailedChallenge = 0;
    CGameState game = NewGame(rules.get(), {"quizaen", "abcdefg"});
    Play(game, "quiz", 7, 7, true);
    CMove challenge = Challenge(1);
    ASSERT_EQ(game.PlayMove(&challenge), MOVE_APPLIED);
    EXPECT_EQ(game.GetMove(0)->m_challengedBy, 1);
    EXPECT_EQ(game.GetPlayerRecord(1).m_pendingLostTurnCount, 0u);
}

TEST(Challenge, SuccessfulChallengeWithdrawsThePlayAndItsDraw)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quxzaen", "abcdefg"});
    Play(game, "quxz", 7, 7, true, "eeee");
    // The "aen" left over from "quxzaen", followed by the four tiles drawn.
    EXPECT_STREQ(game.GetRack(0), "aeneeee");
    EXPECT_TRUE(game.LastMoveFormedInvalidWord());
    CMove challenge = Challenge(1);
    ASSERT_EQ(game.PlayMove(&challenge), MOVE_APPLIED);
    // The withdrawn play stays in the record with a score of 0 and its draw still noted, while the
    // board is cleared and the rack goes back to what it was before the play. Later moves
    // therefore keep their numbers.
    EXPECT_EQ(game.GetMoveCount(), 1);
    const CMove* play = game.GetMove(0);
    EXPECT_EQ(play->m_withdrawn, 1);
    EXPECT_EQ(play->m_score, 0);
    EXPECT_STREQ(play->m_drawn, "eeee");
    EXPECT_TRUE(game.IsBoardEmpty());
    EXPECT_STREQ(game.GetBoardTiles(), "");
    EXPECT_STREQ(game.GetRack(0), "quxzaen");
    EXPECT_EQ(game.GetLastWordCount(), 0);
    EXPECT_FALSE(game.CanChallenge(1));
    // The challenger loses nothing and still has its own turn to play.
    EXPECT_EQ(game.GetSeatOnTurn(), 1);
    CMove again = Challenge(1);
    EXPECT_EQ(game.PlayMove(&again), MOVE_NOTHING_TO_CHALLENGE);
    EXPECT_EQ(game.GetPlayerRecord(1).m_pendingLostTurnCount, 0u);
    // The withdrawn play does not count as a play: the next one must still cover the centre.
    CMove offCentre = Placement(game, "bad", 0, 0, true);
    EXPECT_EQ(game.PlayMove(&offCentre), MOVE_MISSES_CENTRE);
}

TEST(Challenge, AnInvalidCrossWordWithdrawsThePlay)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quizaen", "at"});
    Play(game, "quiz", 7, 7, true);
    // The a lands under the u and the t under the i of "quiz", which forms "ua" and "it"
    // downwards. The main word is not the only one that a challenge looks at.
    Play(game, "at", 8, 8, true);
    EXPECT_TRUE(game.LastMoveFormedInvalidWord());
    EXPECT_TRUE(game.CanChallenge(0));
    CMove challenge = Challenge(0);
    ASSERT_EQ(game.PlayMove(&challenge), MOVE_APPLIED);
    EXPECT_EQ(game.GetMove(1)->m_withdrawn, 1);
    EXPECT_EQ(BoardRows(game)[8], "...............");
    // Only the challenged play is taken off; the earlier word and its score stay.
    EXPECT_EQ(BoardRows(game)[7], ".......quiz....");
    EXPECT_STREQ(game.GetRack(1), "at");
    EXPECT_EQ(game.GetPlayerScore(0), 44);
    EXPECT_EQ(game.GetPlayerScore(1), 0);
}

TEST(Challenge, APassCannotBeChallenged)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quizaen", "abcdefg"});
    Play(game, "quiz", 7, 7, true);
    CMove pass;
    // An empty set of tiles makes the move a pass. It becomes the last turn, so "quiz" can no
    // longer be challenged behind it.
    pass.InitTiles("");
    ASSERT_EQ(game.PlayMove(&pass), MOVE_APPLIED);
    EXPECT_FALSE(game.CanChallenge(0));
    CMove challenge = Challenge(0);
    EXPECT_EQ(game.PlayMove(&challenge), MOVE_NOTHING_TO_CHALLENGE);
    EXPECT_EQ(game.GetPlayerRecord(0).m_pendingLostTurnCount, 0u);
    EXPECT_EQ(game.GetMove(1)->m_challengedBy, -1);
}

TEST(Challenge, TheLastTurnSkipsLostAndDroppedTurns)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quiz", "abc", "xyz"});
    Play(game, "quiz", 7, 7, true);
    CMove dropped;
    dropped.InitDroppedTurn();
    ASSERT_EQ(game.PlayMove(&dropped), MOVE_APPLIED);
    // Record 1 is the dropped turn of seat 1, so the last real turn is record 0. GetLastMover with
    // false still names seat 1, with true it skips back to seat 0.
    EXPECT_EQ(game.FindLastTurn(), 0);
    EXPECT_EQ(game.GetLastMover(false), 1);
    EXPECT_EQ(game.GetLastMover(true), 0);
    EXPECT_EQ(game.GetLastWordCount(), 1);
    // Seat 2 may challenge across the dropped turn; seat 0 may not, as the play is its own.
    EXPECT_TRUE(game.CanChallenge(2));
    EXPECT_FALSE(game.CanChallenge(0));
}

TEST(Challenge, RebuildKeepsTheLostTurnsAlreadyServed)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quizaen", "at", "bcdefgh"});
    Play(game, "quiz", 7, 7, true);
    // Seat 2 challenges out of turn, so its lost turn stays pending while seat 1 plays.
    CMove failed = Challenge(2);
    ASSERT_EQ(game.PlayMove(&failed), MOVE_APPLIED);
    // Seat 1 plays a word the lexicon does not hold; seat 2 then serves its lost turn.
    Play(game, "at", 8, 8, true);
    ServeLostTurn(game);
    EXPECT_EQ(game.GetPlayerRecord(2).m_pendingLostTurnCount, 0u);
    EXPECT_TRUE(game.CanChallenge(0));
    CMove challenge = Challenge(0);
    // The play withdrawn is record 1, with the lost turn already served in record 2 behind it.
    // Taking the play back must neither drop that record nor make seat 2 pay a second time.
    ASSERT_EQ(game.PlayMove(&challenge), MOVE_APPLIED);
    EXPECT_EQ(game.GetMoveCount(), 3);
    EXPECT_EQ(game.GetMove(1)->m_withdrawn, 1);
    EXPECT_TRUE(game.GetMove(2)->IsLostTurn());
    EXPECT_EQ(game.GetPlayerRecord(2).m_pendingLostTurnCount, 0u);
    EXPECT_STREQ(game.GetRack(1), "at");
    EXPECT_EQ(game.GetSeatOnTurn(), 0);
}

TEST(Challenge, TheRefereesOwnChallengeCostsNobodyATurn)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quiz", "abc"});
    Play(game, "quiz", 7, 7, true);
    // The game has only seats 0 and 1, so these numbers belong to no player. The challenge is
    // still noted under the number given, but there is nobody to charge with a lost turn.
    for (int32_t challenger : {2, 9, 127})
    {
        // Each challenger needs a fresh copy, since a play accepts no second challenge.
        CGameState copy(game);
        CMove challenge = Challenge(challenger);
        ASSERT_EQ(copy.PlayMove(&challenge), MOVE_APPLIED);
        EXPECT_EQ(copy.GetMove(0)->m_challengedBy, challenger);
        EXPECT_EQ(copy.GetPlayerRecord(0).m_pendingLostTurnCount, 0u);
        EXPECT_EQ(copy.GetPlayerRecord(1).m_pendingLostTurnCount, 0u);
    }
}
