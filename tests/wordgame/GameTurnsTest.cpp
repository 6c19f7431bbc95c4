/*
 * Checks how turns run: when a game ends and what the racks then cost, when exchanging is allowed,
 * how tiles are drawn, and how replay, assignment and checksums treat the record list. PlayMove
 * changes the board and rack but draws nothing; RefillRack does that afterwards and notes the
 * tiles in the last record. Tests of the end rules append ready-made records instead of playing
 * them. Seats take turns in record order, so a record's index modulo the player count gives its
 * mover.
 */
#include "tests/wordgame/GameModelTestSupport.h"
#include "wordgame/SubtractiveRng.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{
// A pass is an exchange of no tiles: the same InitTiles call with an empty string.
CMove Pass()
{
    CMove pass;
    pass.InitTiles("");
    return pass;
}

CMove Exchange(const char* tiles)
{
    CMove exchange;
    exchange.InitTiles(tiles);
    return exchange;
}

// Keeps its 44 points in the record, so a test using it shows that the withdrawn mark decides and
// not the stored score.
CMove Withdrawn()
{
    CMove play("quiz", -1, -1, 7, 7, true, 44, 0, false, 4);
    play.MarkWithdrawn();
    return play;
}

CMove Lost()
{
    CMove lost;
    lost.InitLostTurn(0, "abc");
    return lost;
}

// The score is free to be zero or negative, and the word has no bearing on the cases that use it.
CMove Scoring(int16_t score)
{
    return CMove("quiz", -1, -1, 7, 7, true, score, 0, false, 4);
}

// A game whose list holds the records, racks full, so only the turn limits can end it.
CGameState GameOf(CGameRules* rules, const std::vector<CMove>& records)
{
    // AppendMove takes the records as they are. Neither rack holds the letters of quiz, and
    // several records may lie on the same squares, which would not do for PlayMove.
    CGameState game = NewGame(rules, {"abcdefg", "hijklmn"});
    for (const CMove& record : records)
        game.AppendMove(record);
    return game;
}

// The distribution string lists the whole bag with one letter per tile, so "abcd" is a game of
// four tiles, racks included. That makes the unseen counts easy to work out.
CGameRulesPtr SmallBagRules(const char* distribution)
{
    CGameRulesPtr rules(
        NewGameRules(15, 0, 50, true, 7, 7, 700, 3, true, 1, 0, distribution, false, ""));
    rules->SetStandardLayout();
    return rules;
}
} // namespace

TEST(GameTurns, SixScorelessTurnsInARowEndATwoPlayerGame)
{
    const CGameRulesPtr rules = StandardRules();
    // The run is counted back from the last record. In the case after a scoring play six records
    // are scoreless, but just four follow the 5 points, so the game goes on. A score below zero
    // counts as scoreless.
    const struct
    {
        const char* name;
        std::vector<CMove> records;
        bool over;
    } cases[] = {
        {"six passes", {Pass(), Pass(), Pass(), Pass(), Pass(), Pass()}, true},
        {"five passes", {Pass(), Pass(), Pass(), Pass(), Pass()}, false},
        {"a mix", {Exchange("ab"), Withdrawn(), Lost(), Pass(), Exchange("c"), Pass()}, true},
        {"a mix of five", {Scoring(10), Withdrawn(), Lost(), Pass(), Exchange("c"), Pass()}, false},
        {"after a scoring play",
         {Pass(), Pass(), Scoring(5), Pass(), Pass(), Pass(), Pass()},
         false},
        {"negative scores count",
         {Scoring(-10), Scoring(-5), Pass(), Pass(), Pass(), Pass()},
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameOf(rules.get(), c.records).IsGameOver(), c.over) << c.name;
}

TEST(GameTurns, PassLimitCountsOnlyPasses)
{
    const CGameRulesPtr rules = StandardRules();
    rules->m_passLimit = 2;
    // Lifts the scoreless limit out of the way, so that the pass limit alone can end these games.
    rules->m_scorelessLimit = 100;
    EXPECT_TRUE(GameOf(rules.get(), {Pass(), Pass(), Pass(), Pass()}).IsGameOver());
    // Differs from the list above in its third record alone: the exchange breaks the run of
    // passes, though it scores nothing either.
    EXPECT_FALSE(GameOf(rules.get(), {Pass(), Pass(), Exchange("a"), Pass()}).IsGameOver());
    EXPECT_TRUE(GameOf(rules.get(), {Pass(), Pass(), Pass(), Pass()}).LastMoveWasPass());
    EXPECT_FALSE(GameOf(rules.get(), {Pass(), Exchange("a")}).LastMoveWasPass());
}

TEST(GameTurns, PlayingOutWinsTheOtherRacks)
{
    const CGameRulesPtr rules = StandardRules();
    // Seat 0 holds exactly the four letters of quiz. No refill follows the play, so its rack is
    // empty although the bag is not.
    CGameState game = NewGame(rules.get(), {"quiz", "abc", "de"});
    EXPECT_FALSE(game.IsGameOver());
    CMove quiz = Placement(game, "quiz", 7, 7, true);
    ASSERT_EQ(game.PlayMove(&quiz), MOVE_APPLIED);
    EXPECT_TRUE(game.HasEmptyRack());
    EXPECT_TRUE(game.IsGameOver());
    // abc is worth 7, de 3.
    EXPECT_EQ(game.GetEndRackAdjustment(0), 10);
    EXPECT_EQ(game.GetEndRackAdjustment(1), -7);
    EXPECT_EQ(game.GetEndRackAdjustment(2), -3);
    // The 44 of quiz plus the 7 and 3 taken from the other two racks.
    EXPECT_EQ(game.GetPlayerScore(0), 54);
    EXPECT_EQ(game.GetPlayerScore(1), -7);
    EXPECT_EQ(game.GetPlayerScore(2), -3);
}

TEST(GameTurns, NoEndAdjustmentWhileTheGameRuns)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quizaen", "abc"});
    CMove quiz = Placement(game, "quiz", 7, 7, true);
    ASSERT_EQ(game.PlayMove(&quiz), MOVE_APPLIED);
    EXPECT_EQ(game.GetEndRackAdjustment(0), 0);
    EXPECT_EQ(game.GetPlayerScore(0), 44);
    EXPECT_EQ(game.GetPlayerScore(1), 0);
    // Seat 2 does not exist in this game and answers 0. Scores do not wrap round to another seat,
    // or this would be seat 0's 44.
    EXPECT_EQ(game.GetPlayerScore(2), 0);
}

TEST(GameTurns, PenaltyScoreIsTheSeatsLastRecordWhenPenaltiesAreOn)
{
    const CGameRulesPtr rules = StandardRules();
    // Records 0 and 1 belong to seats 0 and 1, so the adjustment played next falls to seat 0.
    CGameState game = GameOf(rules.get(), {Scoring(20), Scoring(30)});
    CMove penalty;
    penalty.InitAdjustment(-10);
    ASSERT_EQ(game.PlayMove(&penalty), MOVE_APPLIED);
    EXPECT_EQ(game.GetPenaltyScore(0), 0);
    // The game reads the rules through its pointer, so the switch takes effect at once, with no
    // new Init.
    rules->m_timePenalties = 1;
    EXPECT_EQ(game.GetPenaltyScore(0), -10);
    // Seat 1 has no penalty record yet, so its last play is returned instead. The kind of record
    // is not looked at.
    EXPECT_EQ(game.GetPenaltyScore(1), 30);
    // 20 for the play less 10. The adjustment is part of the score whether the switch is on or
    // off.
    EXPECT_EQ(game.GetPlayerScore(0), 10);
}

TEST(GameTurns, MoveLimitEndsTheLimitedGame)
{
    const CGameRulesPtr rules(CreateSchoolRules7());
    CGameState game = GameOf(rules.get(), {Scoring(5), Scoring(5)});
    game.SetMoveLimit(2);
    // Two records under a limit of 2 leave the game running; the third ends it.
    EXPECT_FALSE(game.IsGameOver());
    game.AppendMove(Scoring(5));
    EXPECT_TRUE(game.IsGameOver());
    EXPECT_FALSE(game.CanExchangeNow());
}

TEST(GameTurns, ExchangeNeedsSevenUnseenTilesPerPlayer)
{
    // 20 tiles, two racks of seven: the bag holds 6, so 13 tiles are unseen by either seat.
    const CGameRulesPtr thirteen = SmallBagRules("aaaabbbbccccddddeeee");
    CGameState refused = NewGame(thirteen.get(), {"aaaabbb", "bccccdd"});
    uint16_t counts[kTileCodes];
    EXPECT_EQ(refused.GetUnseenTiles(0, counts), 13);
    // Seats count modulo the players.
    EXPECT_EQ(refused.GetUnseenTiles(-2, counts), 13);
    EXPECT_STREQ(refused.GetRack(3), "bccccdd");
    EXPECT_STREQ(refused.GetRack(-1), "bccccdd");
    // All four a tiles are on seat 0's own rack. All four c tiles are on the other rack, which
    // seat 0 cannot see, so they count as unseen.
    EXPECT_EQ(counts[static_cast<int>('a')], 0);
    EXPECT_EQ(counts[static_cast<int>('c')], 4);
    EXPECT_FALSE(refused.CanExchangeNow());
    EXPECT_FALSE(refused.IsEndgame());

    const CGameRulesPtr fourteen = SmallBagRules("aaaabbbbccccddddeeeef");
    // With 21 tiles each seat fails to see 21 - 7 = 14, which is just the seven per player that
    // two players need.
    CGameState allowed = NewGame(fourteen.get(), {"aaaabbb", "bccccdd"});
    EXPECT_EQ(allowed.GetUnseenTiles(1, counts), 14);
    EXPECT_TRUE(allowed.CanExchangeNow());

    const CGameRulesPtr tiny = SmallBagRules("aaaabbbbccccddde");
    CGameState endgame = NewGame(tiny.get(), {"aaaabbb", "bcccc"});
    EXPECT_EQ(endgame.GetUnseenTiles(0, counts), 9);
    EXPECT_FALSE(endgame.IsEndgame());
    // The racks are uneven to move one number at a time. Here and in the next game the bag holds 2
    // tiles, but seat 0 fails to see 8 here and 7 there. The count of unseen tiles, not the bag,
    // makes it an endgame.
    CGameState last = NewGame(tiny.get(), {"aaaabbbb", "ccccdd"});
    EXPECT_EQ(last.GetUnseenTiles(0, counts), 8);
    EXPECT_FALSE(last.IsEndgame());
    CGameState fewer = NewGame(tiny.get(), {"aaaabbbbc", "cccdd"});
    EXPECT_EQ(fewer.GetUnseenTiles(0, counts), 7);
    EXPECT_TRUE(fewer.IsEndgame());
}

TEST(GameTurns, ExchangedTilesNeverComeBackInTheirOwnDraw)
{
    const CGameRulesPtr rules = SmallBagRules("abcdefghij");
    // The draw is random, so one seed could miss a returned tile by luck. Many seeds make that
    // very unlikely.
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        CGameState game = NewGame(rules.get(), {"abc", "de"});
        CMove exchange = Exchange("abc");
        // Seat 0 fails to see 7 tiles here, below the 14 CanExchangeNow asks for, yet the move is
        // applied. PlayMove does not make that check.
        ASSERT_EQ(game.PlayMove(&exchange), MOVE_APPLIED);
        CSubtractiveRng rng(seed);
        game.RefillRack(rng);
        const std::string drawn = game.GetMove(0)->m_drawn;
        ASSERT_EQ(drawn.size(), 3u);
        EXPECT_EQ(game.GetMove(0)->m_drawnValid, 1);
        EXPECT_EQ(std::set<char>(drawn.begin(), drawn.end()).size(), 3u);
        // The racks hold a to e, so the bag before the exchange is fghij. A drawn a, b or c would
        // mean the tiles went back too early.
        for (char tile : drawn)
            EXPECT_NE(std::string("fghij").find(tile), std::string::npos) << drawn;
        EXPECT_EQ(game.GetRack(0), drawn);
    }
}

TEST(GameTurns, DrawTakesOneGeneratorStepPerTileAndStopsAtAnEmptyBag)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"", ""});
    CSubtractiveRng rng(77);
    // Same seed as rng. Stepping it by hand seven times and comparing the next value shows how far
    // the draw moved the generator. Two games fed from equal seeds stay in step only while this
    // holds.
    CSubtractiveRng reference(77);
    char drawn[20];
    EXPECT_EQ(game.DrawTiles(drawn, sizeof drawn, 7, 7, rng, 0), 7);
    for (int step = 0; step < 7; ++step)
        reference.Next();
    EXPECT_EQ(rng.Next(), reference.Next());

    const CGameRulesPtr empty = SmallBagRules("ab");
    CGameState emptied = NewGame(empty.get(), {"a", "b"});
    // Both tiles are on racks, so nothing can be drawn. The buffer must still be ended as an empty
    // string.
    EXPECT_EQ(emptied.DrawTiles(drawn, sizeof drawn, 7, 7, rng, 0), 0);
    EXPECT_STREQ(drawn, "");
    const CGameRulesPtr few = SmallBagRules("abcd");
    CGameState shortBag = NewGame(few.get(), {"a", "b"});
    // Seven are asked for and two are left, so the result is the number drawn, not the number
    // wanted.
    EXPECT_EQ(shortBag.DrawTiles(drawn, sizeof drawn, 7, 7, rng, 0), 2);
    EXPECT_EQ(SortedTiles(drawn), "cd");
}

TEST(GameTurns, RefillDrawsForTheMoverUnlessThePlayIsWithdrawn)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quizaen", "abcdefg"});
    CMove quiz = Placement(game, "quiz", 7, 7, true);
    ASSERT_EQ(game.PlayMove(&quiz), MOVE_APPLIED);
    CSubtractiveRng rng(5);
    game.RefillRack(rng);
    EXPECT_EQ(game.GetMove(0)->GetDrawnCount(), 4);
    // New tiles are appended behind the ones kept, in the order drawn.
    EXPECT_EQ(std::string(game.GetRack(0)), std::string("aen") + game.GetMove(0)->m_drawn);
    CMove bad = Placement(game, "ab", 8, 7, true);
    ASSERT_EQ(game.PlayMove(&bad), MOVE_APPLIED);
    CMove challenge = Challenge(0);
    ASSERT_EQ(game.PlayMove(&challenge), MOVE_APPLIED);
    // The challenge has withdrawn ab and given its tiles back, so the rack is full again. A refill
    // that looked at the play alone would deal two tiles too many.
    game.RefillRack(rng);
    EXPECT_EQ(game.GetMove(1)->m_drawnValid, 0);
    EXPECT_STREQ(game.GetRack(1), "abcdefg");
}

TEST(GameTurns, ReplayToZeroKeepsTheRecordsForLater)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quizaen", "atbcdef"});
    CMove quiz = Placement(game, "quiz", 7, 7, true);
    ASSERT_EQ(game.PlayMove(&quiz), MOVE_APPLIED);
    CMove at = Placement(game, "at", 8, 8, true);
    ASSERT_EQ(game.PlayMove(&at), MOVE_APPLIED);
    const std::vector<std::string> board = BoardRows(game);
    const uint32_t checksum = game.ComputeChecksum(2, false);
    // Takes the position back to the start but keeps both records, which the later ReplayTo(2)
    // plays again.
    EXPECT_EQ(game.ReplayTo(0), MOVE_APPLIED);
    EXPECT_EQ(game.GetMoveCount(), 0);
    EXPECT_TRUE(game.IsBoardEmpty());
    EXPECT_STREQ(game.GetRack(0), "quizaen");
    EXPECT_STREQ(game.GetRack(1), "atbcdef");
    EXPECT_EQ(game.GetLastWordCount(), 0);
    EXPECT_EQ(game.ReplayTo(2), MOVE_APPLIED);
    EXPECT_EQ(BoardRows(game), board);
    EXPECT_EQ(game.ComputeChecksum(2, false), checksum);
    // The word at gives 3, with the a doubled on its square, and the cross words ua and it give 3
    // and 2.
    EXPECT_EQ(game.GetPlayerScore(1), 8);
    // A replay never runs past the records held.
    EXPECT_EQ(game.ReplayTo(50), MOVE_APPLIED);
    EXPECT_EQ(game.GetMoveCount(), 2);
}

// Assigning a game over one that holds more or fewer records leaves exactly the other's
// records, the ones a replay may append again included.
TEST(GameTurns, AssignedGameHoldsExactlyTheOthersRecords)
{
    const CGameRulesPtr rules = StandardRules();
    const CGameState longer = GameOf(rules.get(), {Scoring(5), Pass(), Scoring(7)});
    CGameState shorter = GameOf(rules.get(), {Scoring(9)});
    // Leaves a game that counts no moves but still holds one record, the case where copying by the
    // move count would lose something.
    ASSERT_EQ(shorter.ReplayTo(0), MOVE_APPLIED);
    CGameState copy = GameOf(rules.get(), {Pass(), Pass()});
    // The target starts with two records, grows to three, shrinks to one and grows again, so
    // leftovers from the longer game would show.
    const CGameState* const sources[] = {&longer, &shorter, &longer};
    for (const CGameState* from : sources)
    {
        copy = *from;
        EXPECT_EQ(copy.GetMoveCount(), from->GetMoveCount());
        // Index 3 lies one past the longest list, so both games must also agree on where the
        // records stop.
        for (int32_t index = 0; index < 4; ++index)
        {
            const CMove* record = copy.GetMove(index);
            const CMove* original = from->GetMove(index);
            ASSERT_EQ(record == nullptr, original == nullptr) << index;
            if (record)
            {
                // The copy must have records of its own. Shared ones would change or vanish with
                // the other game.
                EXPECT_NE(record, original);
                EXPECT_EQ(record->m_score, original->m_score) << index;
                EXPECT_EQ(record->IsPass(), original->IsPass()) << index;
            }
        }
    }
}

TEST(GameTurns, ChecksumCoversTheSeatsInPlayAndTheRecords)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quizaen", "abcdefg"});
    const uint32_t start = game.ComputeChecksum(0, false);
    EXPECT_EQ(game.ComputeChecksum(0, true), start);
    // Seat 3 takes no part in a game of two, so its rack must not count.
    game.SetInitialRack(3, "zzzzzzz");
    EXPECT_EQ(game.ComputeChecksum(0, false), start);
    game.SetPlayerRemoved(1, true);
    EXPECT_NE(game.ComputeChecksum(0, false), start);
    game.SetPlayerRemoved(1, false);
    // One tile of one starting rack differs.
    EXPECT_NE(NewGame(rules.get(), {"quizaen", "abcdefh"}).ComputeChecksum(0, false), start);
    CMove quiz = Placement(game, "quiz", 7, 7, true);
    ASSERT_EQ(game.PlayMove(&quiz), MOVE_APPLIED);
    EXPECT_NE(game.ComputeChecksum(1, false), start);
    EXPECT_EQ(game.ComputeChecksum(1, true), game.ComputeChecksum(1, false));
    // Seat 0 now holds aen, yet the sum over no records is the same as before the play. It depends
    // on the starting racks, not on the current ones.
    EXPECT_EQ(game.ComputeChecksum(0, false), start);
}

TEST(GameTurns, ClearedGameAnswersWithoutDividingByZero)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quizaen", "abcdefg"});
    CMove quiz = Placement(game, "quiz", 7, 7, true);
    ASSERT_EQ(game.PlayMove(&quiz), MOVE_APPLIED);
    // No players are left after this, while seats and turns are worked out modulo the player
    // count. The calls below must therefore answer before they divide.
    game.Clear();
    EXPECT_EQ(game.GetPlayerCount(), 0);
    EXPECT_EQ(game.GetSeatOnTurn(), 0);
    EXPECT_EQ(game.GetLastMover(false), -1);
    EXPECT_STREQ(game.GetRack(1), "");
    EXPECT_TRUE(game.IsBoardEmpty());
    EXPECT_FALSE(game.CanChallenge(0));
    EXPECT_FALSE(game.CanExchangeNow());
    EXPECT_EQ(game.GetPlayerScore(0), 0);
    uint16_t counts[kTileCodes];
    EXPECT_EQ(game.GetUnseenTiles(0, counts), 0);
    CMove pass = Pass();
    EXPECT_NE(game.PlayMove(&pass), MOVE_APPLIED);
    CSubtractiveRng rng(1);
    // Neither this call nor UndoPlacement reports a result. The test asks that they return with no
    // last record and an empty undo record.
    game.RefillRack(rng);
    CUndoRecord undo;
    game.UndoPlacement(undo);
    EXPECT_TRUE(game.IsGameOver());
}
