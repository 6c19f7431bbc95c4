/*
 * Checks the text form of a game against a stored fixture from both directions: loading it must
 * give a position worked out by hand, and playing the same moves must write the same bytes.
 * Loading replays the records through the rules, so damaged text can fail late, and the tests then
 * require the game and its shared rules to be as they were. A game uses the rules object given to
 * Init by pointer, so each test declares the rules first and they outlive the game.
 */
#include "tests/wordgame/GameModelTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A two-player game with every kind of stored record: a play whose challenge failed, the lost
// turn it cost, a play with a blank, a withdrawn play, passes, an exchange and two time penalties.
std::string FixtureText()
{
    // Binary mode keeps line ends untranslated, which the byte-for-byte comparison needs. A file
    // that cannot be opened gives an empty string.
    std::ifstream in(LEXAVANT_SOURCE_DIR "/tests/fixtures/wordgame/game-every-record.txt",
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Saved(const CGameState& game)
{
    std::ostringstream out;
    game.Save(out);
    return out.str();
}

bool LoadText(CGameState& game, const std::string& text)
{
    std::istringstream in(text);
    return game.Load(in);
}

CGameRulesPtr TimedRules()
{
    CGameRulesPtr rules = StandardRules();
    rules->m_timePenalties = 1;
    return rules;
}

// Takes the move by value, so the score PlayMove fills in is lost to the caller. A null drawn
// string leaves the draw unset, while an empty one records a draw of no tiles.
void Apply(CGameState& game, CMove move, const char* drawn)
{
    if (drawn)
        move.SetDrawnTiles(drawn);
    ASSERT_EQ(game.PlayMove(&move), MOVE_APPLIED) << move.m_word;
}

CMove Tiles(const char* tiles)
{
    CMove move;
    move.InitTiles(tiles);
    return move;
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // Without this check a pattern that is no longer in the fixture would hand back the good text,
    // and the case would test nothing.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}
} // namespace

TEST(GameText, FixtureLoadsAndSavesByteForByte)
{
    const CGameRulesPtr rules = TimedRules();
    CGameState game;
    game.Init(rules.get(), 2);
    const std::string text = FixtureText();
    ASSERT_FALSE(text.empty());
    ASSERT_TRUE(LoadText(game, text));
    EXPECT_EQ(Saved(game), text);

    CGameState again;
    again.Init(rules.get(), 2);
    ASSERT_TRUE(LoadText(again, Saved(game)));
    EXPECT_EQ(again.ComputeChecksum(again.GetMoveCount(), false),
              game.ComputeChecksum(game.GetMoveCount(), false));
}

TEST(GameText, FixtureGivesTheHandComputedPosition)
{
    const CGameRulesPtr rules = TimedRules();
    CGameState game;
    game.Init(rules.get(), 2);
    ASSERT_TRUE(LoadText(game, FixtureText()));
    const std::vector<std::string> board = BoardRows(game);
    // Rows print blanks as capitals: the S of zest in row 9 is the blank, at index 2 of the word.
    EXPECT_EQ(board[7], ".......quiz....");
    EXPECT_EQ(board[8], "..........e....");
    EXPECT_EQ(board[9], "..........S....");
    EXPECT_EQ(board[10], "..........t....");
    EXPECT_EQ(game.GetMoveCount(), 11);
    // Seat 0 keeps est after quiz and draws abc?, plays e, the blank and t for zest, which leaves
    // abcs, then draws dgo.
    EXPECT_STREQ(game.GetRack(0), "abcdgos");
    // The withdrawn liot gives l, i and o back, so seat 1 swaps aei out of its first rack: lnor
    // plus uvw.
    EXPECT_STREQ(game.GetRack(1), "lnoruvw");
    EXPECT_EQ(game.GetMove(0)->m_challengedBy, 1);
    EXPECT_TRUE(game.GetMove(1)->IsLostTurn());
    EXPECT_EQ(game.GetMove(2)->m_blank1, 2);
    EXPECT_EQ(game.GetMove(3)->m_withdrawn, 1);
    EXPECT_TRUE(game.GetMove(4)->IsPass());
    EXPECT_TRUE(game.GetMove(5)->IsExchange());
    EXPECT_TRUE(game.GetMove(9)->IsAdjustment());
    EXPECT_TRUE(game.GetMove(10)->IsAdjustment());
    // The lost turn in record 1 has already paid for the failed challenge.
    EXPECT_EQ(game.GetPlayerRecord(1).m_pendingLostTurnCount, 0u);
    // Six scoreless records close the game: liot (withdrawn), an exchange and four passes.
    EXPECT_TRUE(game.IsGameOver());
    // 44 + 24 - 20, less abcdgos (13); 0 - 10, less lnoruvw (13).
    EXPECT_EQ(game.GetEndRackAdjustment(0), -13);
    EXPECT_EQ(game.GetEndRackAdjustment(1), -13);
    // Nobody played out, so each seat just loses its own rack: 44 + 24 - 20 - 13 = 35, and for
    // seat 1 0 - 10 - 13 = -23.
    EXPECT_EQ(game.GetPlayerScore(0), 35);
    EXPECT_EQ(game.GetPlayerScore(1), -23);
    EXPECT_EQ(game.GetPenaltyScore(0), -20);
    EXPECT_EQ(game.GetPenaltyScore(1), -10);
}

TEST(GameText, PlayingTheFixtureGameWritesTheFixture)
{
    const CGameRulesPtr rules = TimedRules();
    CGameState game = NewGame(rules.get(), {"eiqstuz", "aeilnor"});
    Apply(game, Placement(game, "quiz", 7, 7, true), "abc?");
    // A challenge marks the play before it and adds no record of its own. That is why the thirteen
    // moves played here give the eleven records of the fixture.
    Apply(game, Challenge(1), nullptr);
    CMove lost;
    lost.InitLostTurn(0, game.GetRack(1));
    Apply(game, lost, nullptr);
    CMove zest = Placement(game, "zest", 7, 10, false, 2);
    zest.SetDrawnTiles("dgo");
    // Played directly rather than through Apply, because the score is read from this very object.
    // The blank s counts 0, so z, e and t give 12, doubled to 24.
    ASSERT_EQ(game.PlayMove(&zest), MOVE_APPLIED);
    EXPECT_EQ(zest.m_score, 24);
    CMove liot = Placement(game, "liot", 10, 7, true);
    liot.SetDrawnTiles("fhk");
    ASSERT_EQ(game.PlayMove(&liot), MOVE_APPLIED);
    EXPECT_EQ(liot.m_score, 4);
    Apply(game, Challenge(0), nullptr);
    Apply(game, Tiles(""), "");
    Apply(game, Tiles("aei"), "uvw");
    // The withdrawn liot, a pass and the exchange already make three scoreless records, so the
    // game must still run at 3, 4 and 5 and end at 6.
    for (int pass = 0; pass < 3; ++pass)
    {
        EXPECT_FALSE(game.IsGameOver());
        Apply(game, Tiles(""), "");
    }
    EXPECT_TRUE(game.IsGameOver());
    // Records alternate between the seats, so record 9 gives -10 to seat 1 and record 10 gives -20
    // to seat 0. Penalties are accepted after the game is over.
    for (int16_t penalty : {-10, -20})
    {
        CMove adjustment;
        adjustment.InitAdjustment(penalty);
        Apply(game, adjustment, nullptr);
    }
    EXPECT_EQ(Saved(game), FixtureText());

    CGameState loaded;
    loaded.Init(rules.get(), 2);
    ASSERT_TRUE(LoadText(loaded, FixtureText()));
    EXPECT_EQ(loaded.ComputeChecksum(11, false), game.ComputeChecksum(11, false));
    EXPECT_EQ(BoardRows(loaded), BoardRows(game));
}

TEST(GameText, BadTextIsRefusedAndChangesNothing)
{
    const CGameRulesPtr rules = TimedRules();
    CGameState game = NewGame(rules.get(), {"quizaen", "abcdefg"});
    CMove quiz = Placement(game, "quiz", 7, 7, true);
    ASSERT_EQ(game.PlayMove(&quiz), MOVE_APPLIED);
    // The game starts with a real play in it, so a load that cleared or half filled it before
    // failing would show in the saved text, the checksum or the rack.
    const std::string before = Saved(game);
    const uint32_t checksum = game.ComputeChecksum(1, false);
    const std::string good = FixtureText();
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no letter set item", good.substr(2)},
        {"no players", Replace(good, "\\\n2\n", "\\\n0\n")},
        {"five players", Replace(good, "\\\n2\n", "\\\n5\n")},
        {"a word for a count", Replace(good, "\\\n2\n", "\\\ntwo\n")},
        {"a rack of twenty tiles", Replace(good, "\\eiqstuz", "\\eiqstuzeiqstuzeiqstu")},
        {"a rack with a code above 127", Replace(good, "\\eiqstuz", "\\eiqst\xfcz")},
        {"a rack with a capital", Replace(good, "\\eiqstuz", "\\eiQstuz")},
        {"racks holding more than the bag", Replace(good, "\\aeilnor", "\\qeilnor")},
        {"a draw of a third blank", Replace(good, "\\abc? 1 4", "\\?b?? 1 4")},
        {"a placement the rack cannot make", Replace(good, "zest 10 7", "zesz 10 7")},
        {"a stored challenge", Replace(good, "-1 0 0 0 0 0 \\aeilnor", "1 0 0 0 0 0 \\aeilnor")},
        {"a stored no-challenge answer",
         Replace(good, "-1 0 0 0 0 0 \\aeilnor", "-1 0 0 1 0 0 \\aeilnor")},
        {"more records than the text holds", Replace(good, "\n11\n", "\n12\n")},
        {"a negative record count", Replace(good, "\n11\n", "\n-1\n")},
        {"a word of sixteen letters", Replace(good, "liot 10", "abcdefghijklmnop 10")},
        {"a letter set too long", "\\abcdefghijkl\n" + good.substr(2)},
        {"a truncated record", good.substr(0, good.size() - 12)},
    };
    // One game serves all the cases in turn, so a refused load must also leave it fit for the next
    // one.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(LoadText(game, c.text));
        EXPECT_EQ(Saved(game), before);
        EXPECT_EQ(game.ComputeChecksum(1, false), checksum);
        EXPECT_STREQ(game.GetRack(0), "aen");
        EXPECT_STREQ(rules->m_letterSet, "");
    }
}

TEST(GameText, LetterSetTravelsWithTheText)
{
    CGameRulesPtr saving = VariantRules(GAME_TERRITORY);
    // The seat tiles must be set before SetLetterSet, which appends four letters to each seat's
    // string. Assigning them afterwards would wipe those out.
    saving->m_seatTiles[0] = "aabbcc";
    saving->m_seatTiles[1] = "ddeeff";
    saving->SetLetterSet("stuvwxyz");
    CGameState game = NewGame(saving.get(), {"abcs", "dewx"});
    CMove cabs = Placement(game, "cabs", 7, 6, true);
    ASSERT_EQ(game.PlayMove(&cabs), MOVE_APPLIED);
    const std::string text = Saved(game);
    // One backslash, eight letters and a line end make the ten characters.
    EXPECT_EQ(text.substr(0, 10), "\\stuvwxyz\n");

    CGameRulesPtr loading = VariantRules(GAME_TERRITORY);
    loading->m_seatTiles[0] = "aabbcc";
    loading->m_seatTiles[1] = "ddeeff";
    CGameState loaded;
    loaded.Init(loading.get(), 2);
    // The letter set stands first in the text and the bad word comes later, so the refusal must
    // also leave the rules without the new letters.
    EXPECT_FALSE(LoadText(loaded, Replace(text, "cabs", "cabz")));
    EXPECT_STREQ(loading->m_letterSet, "");
    EXPECT_EQ(loading->m_seatTiles[0], "aabbcc");
    ASSERT_TRUE(LoadText(loaded, text));
    EXPECT_STREQ(loading->m_letterSet, "stuvwxyz");
    EXPECT_EQ(loading->m_seatTiles[0], "aabbccstuv");
    EXPECT_EQ(loaded.GetOwner(7, 9), -1);
    EXPECT_EQ(loaded.GetPlayerScore(0), 3);
    EXPECT_EQ(Saved(loaded), text);
}
