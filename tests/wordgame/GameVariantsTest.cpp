/*
 * Checks the rule sets that depart from the standard game: tiles stacked on tiles, squares owned
 * by seats with a bag each, word-list rounds without a real board, and a game with a move limit.
 * Each test builds its rules, deals fixed racks and plays through PlayMove, which either returns a
 * refusal code or fills in the move's score and place. A refused move leaves the turn where it
 * was, so several refusals can be tried in a row. The pattern matcher is tested on its own.
 */
#include "tests/wordgame/GameModelTestSupport.h"
#include "wordgame/MatchWildcard.h"
#include "wordgame/SubtractiveRng.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
// Line and start are left at 0, because the word-list rounds choose the place themselves and
// PlayMove writes it into the move.
CMove Word(const char* word, int32_t blank1 = -1)
{
    CMove move;
    move.Set(word, 0, 0, true, blank1, -1, false, 0);
    return move;
}

// The score is copied out after PlayMove has worked it out. The move itself is local, so tests
// that need its other fields build their own.
int32_t PlayAt(CGameState& game, const char* word, int32_t row, int32_t column, bool across,
               int16_t* score = nullptr)
{
    CMove move = Placement(game, word, row, column, across);
    const int32_t result = game.PlayMove(&move);
    if (score)
        *score = move.m_score;
    return result;
}

CGameRulesPtr StackingRules(const char* bonusLetters, int32_t stackLimit)
{
    CGameRulesPtr rules(NewGameRules(15, 0, 50, true, 7, 7, 700, 3, true, stackLimit, GAME_STACKING,
                                     kStandardDistribution, false, bonusLetters));
    rules->SetStandardLayout();
    return rules;
}

CGameRulesPtr TerritoryRules()
{
    CGameRulesPtr rules = VariantRules(GAME_TERRITORY);
    rules->m_seatTiles[0] = "aabbcc";
    rules->m_seatTiles[1] = "ddeeff";
    // Comes after the seat tiles, since it adds the first four letters to seat 0's string and the
    // last four to seat 1's.
    rules->SetLetterSet("stuvwxyz");
    return rules;
}
} // namespace

TEST(MatchWildcard, QuestionMarksAndStars)
{
    // A star inside or at the front may stand for nothing, as in "a*c" and "ac". At the end it
    // needs at least one letter, so "ab*" refuses "ab" and "*" refuses the empty word.
    const struct
    {
        const char* pattern;
        const char* word;
        bool matches;
    } cases[] = {
        {"a?c", "abc", true}, {"a?c", "ac", false}, {"a*c", "ac", true},    {"a*c", "abbc", true},
        {"ab*", "ab", false}, {"ab*", "abc", true}, {"*", "", false},       {"*", "x", true},
        {"", "", true},       {"", "a", false},     {"*ed", "red", true},   {"*ed", "ed", true},
        {"**d", "red", true}, {"re*", "red", true}, {"re*", "rode", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchWildcard(c.pattern, c.word), c.matches) << c.pattern << " " << c.word;
}

TEST(GameVariants, StackingCoversTilesAndCountsHeights)
{
    const CGameRulesPtr rules = StackingRules("", 5);
    CGameState game = NewGame(rules.get(), {"cat", "o"});
    int16_t score = 0;
    // Any first play touching the centre row from one line above counts in the variants.
    CGameState above = NewGame(rules.get(), {"cat", "o"});
    EXPECT_EQ(PlayAt(above, "cat", 6, 6, true), MOVE_APPLIED);
    // Covers columns 4 to 6 and stops one short of the centre in column 7, which is enough for a
    // first play here.
    CGameState ending = NewGame(rules.get(), {"cat", "o"});
    EXPECT_EQ(PlayAt(ending, "cat", 7, 4, true), MOVE_APPLIED);

    ASSERT_EQ(PlayAt(game, "cat", 7, 6, true, &score), MOVE_APPLIED);
    // Heights 1 + 1 + 1, doubled for single tiles, doubled again by the centre.
    EXPECT_EQ(score, 12);
    // Seat 1 has a lone o. The c and t already lie there and are reused, so one tile is placed, on
    // top of the a.
    ASSERT_EQ(PlayAt(game, "cot", 7, 6, true, &score), MOVE_APPLIED);
    // Heights 1 + 2 + 1; the covered square gives no premium.
    EXPECT_EQ(score, 4);
    EXPECT_EQ(BoardRows(game)[7], "......cot......");
    EXPECT_EQ(game.GetHeight(7, 7), 2);
    EXPECT_EQ(game.GetOwner(7, 7), 1);
    // Covered tiles are still listed, so the a under the o is here too. Tiles can be accounted for
    // only if they are.
    EXPECT_STREQ(game.GetBoardTiles(), "cato");
    EXPECT_TRUE(game.IsAnchor(7, 8, true));
    EXPECT_FALSE(game.IsAnchor(7, 7, true));
}

TEST(GameVariants, StackingCrossWordsAndBonusLetters)
{
    const CGameRulesPtr rules = StackingRules("q", 5);
    CGameState game = NewGame(rules.get(), {"cat", "qi"});
    ASSERT_EQ(PlayAt(game, "cat", 7, 6, true), MOVE_APPLIED);
    int16_t score = 0;
    // Lies in row 6 right above the a and t of cat, so both tiles also make a word downwards.
    ASSERT_EQ(PlayAt(game, "qi", 6, 7, true, &score), MOVE_APPLIED);
    // Main: (heights 2 + one bonus letter) x 2 = 6. Cross qa: 2 x 2 + 2 for the q = 6; cross it: 4.
    EXPECT_EQ(score, 16);
}

TEST(GameVariants, StackLimitAndOneTileExchanges)
{
    const CGameRulesPtr rules = StackingRules("", 2);
    CGameState game = NewGame(rules.get(), {"catab", "ouxyz"});
    ASSERT_EQ(PlayAt(game, "cat", 7, 6, true), MOVE_APPLIED);
    ASSERT_EQ(PlayAt(game, "cot", 7, 6, true), MOVE_APPLIED);
    // The a under the o makes two tiles on (7,7): the limit.
    EXPECT_EQ(PlayAt(game, "cut", 7, 6, true), MOVE_SQUARE_FULL);
    CMove two;
    two.InitTiles("ab");
    EXPECT_EQ(game.PlayMove(&two), MOVE_EXCHANGE_TOO_LARGE);
    CMove one;
    one.InitTiles("a");
    EXPECT_EQ(game.PlayMove(&one), MOVE_APPLIED);
    // Now seat 1 is on turn and does hold a u, so the limit alone stands in the way.
    EXPECT_EQ(PlayAt(game, "cut", 7, 6, true), MOVE_SQUARE_FULL);
    EXPECT_STREQ(game.GetRack(1), "uxyz");
}

TEST(GameVariants, StackingEndsWhenEveryRackIsEmpty)
{
    const CGameRulesPtr rules = StackingRules("", 5);
    CGameState game = NewGame(rules.get(), {"cat", "ab"});
    ASSERT_EQ(PlayAt(game, "cat", 7, 6, true), MOVE_APPLIED);
    // Seat 0 has played out but seat 1 still holds ab. In the standard game the first empty rack
    // would be the end.
    EXPECT_FALSE(game.IsGameOver());
    ASSERT_EQ(PlayAt(game, "ab", 8, 7, true), MOVE_APPLIED);
    EXPECT_TRUE(game.IsGameOver());
    EXPECT_EQ(game.GetEndRackAdjustment(0), 0);
}

TEST(GameVariants, TerritoryScoresOwnedSquares)
{
    const CGameRulesPtr rules = TerritoryRules();
    EXPECT_EQ(rules->m_seatTiles[0], "aabbccstuv");
    CGameState game = NewGame(rules.get(), {"aabcs", "dewx"});
    int16_t score = 0;
    // Covers columns 6 to 9 of row 7. The result is the change in the mover's lead over the other
    // seat, from 0 to 3.
    ASSERT_EQ(PlayAt(game, "cabs", 7, 6, true, &score), MOVE_APPLIED);
    // Three owned squares; the letter-set tile s belongs to nobody.
    EXPECT_EQ(score, 3);
    EXPECT_EQ(game.GetOwner(7, 6), 0);
    EXPECT_EQ(game.GetOwner(7, 9), -1);
    // Tiles played here are kept per seat, in m_placedTiles, so the common list stays empty.
    EXPECT_STREQ(game.GetBoardTiles(), "");
    EXPECT_STREQ(game.GetPlayerRecord(0).m_placedTiles, "cabs");
    EXPECT_EQ(game.GetPlayerScore(0), 3);
    EXPECT_EQ(game.GetLetterSetTilesInBag(0), 3);
    uint16_t counts[kTileCodes];
    // Own bag: b c t u v unseen; and since t u v are, the other seat's y z too.
    EXPECT_EQ(game.GetUnseenTiles(0, counts), 7);
    EXPECT_EQ(counts[static_cast<int>('y')], 1);
    // Seat 1's plain tiles can never reach seat 0, so they are not counted as unseen for it.
    EXPECT_EQ(counts[static_cast<int>('d')], 0);

    ASSERT_EQ(PlayAt(game, "da", 6, 7, false, &score), MOVE_APPLIED);
    // Seat 1's balance before: 0 - 3. After: it owns (6,7), worth 1, and seat 0's a has become
    // worth 2 with tiles beside it both ways, so 1 - 4: no change.
    EXPECT_EQ(score, 0);
    EXPECT_EQ(game.GetPlayerScore(1), 1);
    // Totals come from the board as it stands: c 1, a 2 and b 1. Seat 1's move raised seat 0 from
    // 3 to 4.
    EXPECT_EQ(game.GetPlayerScore(0), 4);
    CMove two;
    two.InitTiles("ew");
    // Seat 0 is on turn with a single a left and holds neither e nor w. The size of the exchange
    // is tested before its tiles.
    EXPECT_EQ(game.PlayMove(&two), MOVE_EXCHANGE_TOO_LARGE);
}

TEST(GameVariants, TerritoryEndsWithTheRackOfTheSeatOnTurn)
{
    const CGameRulesPtr rules = TerritoryRules();
    CGameState game = NewGame(rules.get(), {"abcs", "dewx"});
    ASSERT_EQ(PlayAt(game, "cabs", 7, 6, true), MOVE_APPLIED);
    // Seat 0's rack is empty, but seat 1 is on turn and holds four tiles. The pass hands the turn
    // back to the empty rack, and that ends the game.
    EXPECT_FALSE(game.IsGameOver());
    CMove pass;
    pass.InitTiles("");
    ASSERT_EQ(game.PlayMove(&pass), MOVE_APPLIED);
    EXPECT_TRUE(game.IsGameOver());
    // Each rack tile counts 1.
    EXPECT_EQ(game.GetEndRackAdjustment(0), 4);
    EXPECT_EQ(game.GetEndRackAdjustment(1), -4);
}

TEST(GameVariants, TerritoryDrawsFromTheSeatsOwnBag)
{
    const CGameRulesPtr rules = TerritoryRules();
    CGameState game = NewGame(rules.get(), {"", ""});
    for (uint32_t seed = 1; seed <= 50; ++seed)
    {
        CSubtractiveRng rng(seed);
        char drawn[20];
        // Letter-set tiles come only when asked for, or when nothing else is left.
        ASSERT_EQ(game.DrawTiles(drawn, sizeof drawn, 6, 0, rng, 0), 6);
        EXPECT_EQ(SortedTiles(drawn), "aabbcc");
        // Eight are wanted and the six plain tiles run out, so the last two must be letter-set
        // tiles although none were asked for.
        ASSERT_EQ(game.DrawTiles(drawn, sizeof drawn, 8, 0, rng, 0), 8);
        EXPECT_EQ(SortedTiles(std::string(drawn).substr(6)).find_first_not_of("stuv"),
                  std::string::npos);
        ASSERT_EQ(game.DrawTiles(drawn, sizeof drawn, 3, 2, rng, 1), 3);
        // The two letter-set tiles asked for come first in the buffer, the plain one after them.
        const std::string first = SortedTiles(std::string(drawn, 2));
        EXPECT_EQ(first.find_first_not_of("wxyz"), std::string::npos) << drawn;
        EXPECT_NE(std::string("ddeeff").find(drawn[2]), std::string::npos) << drawn;
    }
}

TEST(GameVariants, PrefixRoundListsWordsLineByLine)
{
    const CGameRulesPtr rules(CreateSchoolRules4());
    rules->m_minWordLength = 3;
    rules->m_maxWordLength = 7;
    rules->m_targetWords = 2;
    rules->SetPattern1("re");
    CGameState game = NewGame(rules.get(), {"tainsxx"});
    // The prefix re is given, so the rack supplies just the rest: retain needs t, a, i and n. For
    // retaxes the second e is missing, and retainsx is one letter over the limit of 7.
    const struct
    {
        const char* word;
        int32_t code;
    } cases[] = {
        {"rain", MOVE_WRONG_LETTERS},    {"re", MOVE_WRONG_LENGTH},
        {"retainsx", MOVE_WRONG_LENGTH}, {"retaxes", MOVE_TILES_NOT_ON_RACK},
        {"retain", MOVE_APPLIED},        {"retain", MOVE_ALREADY_PLAYED},
    };
    for (const auto& c : cases)
    {
        CMove move = Word(c.word);
        EXPECT_EQ(game.PlayMove(&move), c.code) << c.word;
    }
    EXPECT_EQ(game.GetMoveCount(), 1);
    EXPECT_EQ(game.GetMove(0)->m_score, 1);
    // A listed word uses up no tiles, so the same rack serves the next word too.
    EXPECT_EQ(game.GetMove(0)->m_tileCount, 0);
    EXPECT_EQ(BoardRows(game)[0], "retain.........");
    EXPECT_STREQ(game.GetRack(0), "tainsxx");
    EXPECT_FALSE(game.IsGameOver());
    CMove second = Word("retains");
    ASSERT_EQ(game.PlayMove(&second), MOVE_APPLIED);
    // Refused words take no line, so the second accepted word comes directly below the first.
    EXPECT_EQ(second.m_line, 1);
    EXPECT_EQ(second.m_start, 0);
    EXPECT_EQ(BoardRows(game)[1], "retains........");
    EXPECT_TRUE(game.IsGameOver());
}

TEST(GameVariants, RoundWordsMoveToTheNextColumnAfterFourteen)
{
    const CGameRulesPtr rules(CreateSchoolRules3());
    rules->m_minWordLength = 2;
    rules->m_maxWordLength = 5;
    CGameState game = NewGame(rules.get(), {"abcdefg"});
    // Appended directly to fill the first column of fourteen lines. The word played next is the
    // fifteenth and opens the second column.
    for (int found = 0; found < 14; ++found)
        game.AppendMove(CMove(std::string(1, static_cast<char>('h' + found)).c_str(), -1, -1, 0, 0,
                              true, 1, 0, false, 0));
    // The widest word: no patterns plus seven tiles, at most five letters.
    CMove word = Word("bad");
    ASSERT_EQ(game.PlayMove(&word), MOVE_APPLIED);
    EXPECT_EQ(word.m_line, 0);
    // The widest word of 5 plus a gap of one puts the second column at 6.
    EXPECT_EQ(word.m_start, 6);
    // Thirteen more make 28 words, two full columns.
    for (int found = 15; found < 28; ++found)
        game.AppendMove(CMove(std::string(2, static_cast<char>('a' + found - 15)).c_str(), -1, -1,
                              0, 0, true, 1, 0, false, 0));
    // The third column would start at 12, and 12 + 5 runs past the board: back to the first.
    CMove wrapped = Word("cab");
    ASSERT_EQ(game.PlayMove(&wrapped), MOVE_APPLIED);
    EXPECT_EQ(wrapped.m_line, 0);
    EXPECT_EQ(wrapped.m_start, 0);
    CMove blank = Word("bag", 2);
    // The g is on the rack, but the word claims a blank for it and the rack has none.
    EXPECT_EQ(game.PlayMove(&blank), MOVE_TILES_NOT_ON_RACK);
}

TEST(GameVariants, HookRoundAndBlanks)
{
    const CGameRulesPtr rules(CreateSchoolRules6());
    rules->m_minWordLength = 3;
    rules->m_maxWordLength = 3;
    rules->SetPattern1("at");
    rules->SetPattern2("at");
    // A word here is at with one tile put before or after it, so bat and ate both fit, and bit
    // fits neither way.
    CGameState game = NewGame(rules.get(), {"b?e"});
    CMove bat = Word("bat");
    EXPECT_EQ(game.PlayMove(&bat), MOVE_APPLIED);
    CMove ate = Word("ate");
    EXPECT_EQ(game.PlayMove(&ate), MOVE_APPLIED);
    CMove bit = Word("bit");
    EXPECT_EQ(game.PlayMove(&bit), MOVE_WRONG_LETTERS);
    CMove cat = Word("cat");
    EXPECT_EQ(game.PlayMove(&cat), MOVE_TILES_NOT_ON_RACK);
    CMove blankCat = Word("cat", 0);
    ASSERT_EQ(game.PlayMove(&blankCat), MOVE_APPLIED);
    EXPECT_EQ(blankCat.m_line, 2);
    EXPECT_TRUE(game.IsBlank(2, 0));
    EXPECT_EQ(BoardRows(game)[2], "Cat............");
}

TEST(GameVariants, MoveLimitGameScoresLikeTheStandardOne)
{
    const CGameRulesPtr rules(CreateSchoolRules7());
    CGameState game = NewGame(rules.get(), {"quizaen"});
    // Row 6 runs past the centre one line above it. That is a legal first play in the stacking
    // game, but not here.
    EXPECT_EQ(PlayAt(game, "quiz", 6, 5, true), MOVE_MISSES_CENTRE);
    int16_t score = 0;
    // Covers columns 4 to 7 and so ends on the centre, which doubles the 22 points.
    ASSERT_EQ(PlayAt(game, "quiz", 7, 4, true, &score), MOVE_APPLIED);
    EXPECT_EQ(score, 44);
    EXPECT_FALSE(game.CanExchangeNow());
    // The rack still holds aen, which is worth nothing under these rules although letters on the
    // board have their usual values.
    EXPECT_EQ(rules->GetTilesValue(game.GetRack(0)), 0);
}
