/*
 * Checks how the game state takes, refuses and undoes plays, and how it answers board queries. A
 * table of cases runs through one parameterized test: earlier plays set up the board, then one
 * more is made and its code, score, leave and words are compared. Snapshots from before and after
 * show that a refused record changes nothing. Plays are written by row and column, while move
 * records hold a line and a start along it, so a down play has its column as line.
 */
#include "tests/wordgame/GameModelTestSupport.h"

#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// Row and column name the square of the first letter in both directions. blank1 is the index in
// the word of the letter played with a blank, or -1 for none: 3 in quiz is the z.
struct Play
{
    const char* word;
    int32_t row;
    int32_t column;
    bool across;
    int32_t blank1 = -1;
};

// Everything a refused record must leave as it was.
struct CSnapshot
{
    explicit CSnapshot(const CGameState& game)
        : m_board(BoardRows(game)), m_boardTiles(game.GetBoardTiles()),
          m_moveCount(game.GetMoveCount()), m_lastWordCount(game.GetLastWordCount())
    {
        for (int32_t row = 0; row < 15; ++row)
        {
            for (int32_t column = 0; column < 15; ++column)
            {
                // The comma keeps the numbers apart, so that 1 then 11 differs from 11 then 1.
                m_heights += std::to_string(game.GetHeight(row, column)) + ",";
                m_owners += std::to_string(game.GetOwner(row, column)) + ",";
            }
        }
        for (int32_t seat = 0; seat < game.GetPlayerCount(); ++seat)
            m_racks.push_back(game.GetRack(seat));
        for (int32_t index = 0; index < m_lastWordCount; ++index)
            m_lastWords.push_back(game.GetLastWord(index));
    }
    bool operator==(const CSnapshot&) const = default;

    std::vector<std::string> m_board;
    std::string m_heights, m_owners, m_boardTiles;
    std::vector<std::string> m_racks, m_lastWords;
    int32_t m_moveCount, m_lastWordCount;
};

// Makes the plays in order, each for the seat then on turn, so the first needs tiles from the
// first rack and the second from the next. A failed ASSERT leaves only this helper, not the test.
void ApplyAll(CGameState& game, const std::vector<Play>& plays)
{
    for (const Play& play : plays)
    {
        CMove move = Placement(game, play.word, play.row, play.column, play.across, play.blank1);
        ASSERT_EQ(game.PlayMove(&move), MOVE_APPLIED) << play.word;
    }
}

// Row 7, column 7 counted from 0 is square 8H counted from 1; the word fills columns 7 to 10.
const std::vector<Play> kQuizAt8H = {{"quiz", 7, 7, true}};

// There is one rack per seat, and the tested play belongs to the seat that follows those in
// before. Score, leave and words matter only when the code is 0, an applied move; an empty list of
// words is not compared.
struct Case
{
    const char* name;
    std::vector<std::string> racks;
    std::vector<Play> before;
    Play play;
    int32_t code;
    int32_t score = 0;
    const char* leave = "";
    std::vector<std::string> words = {};
};

// The scores can be worked by hand. quiz is 10 + 1 + 1 + 10 = 22, doubled on the centre to 44.
// retains is 7, plus 1 for its t on a double-letter square, doubled to 16, plus 50 for seven
// tiles: 66. at below quiz is 3 with its a doubled, ua is 3 and it is 2: 8. at above oda has its t
// on a double-word square, so at gives 4 and toda 10: 14.
const Case kCases[] = {
    {"first play through the centre from 8E",
     {"aenquiz", "x"},
     {},
     {"quiz", 7, 4, true},
     0,
     44,
     "aen",
     {"quiz"}},
    {"first play from 8H", {"aenquiz", "x"}, {}, {"quiz", 7, 7, true}, 0, 44, "aen"},
    {"first play down through the centre", {"quiz", "x"}, {}, {"quiz", 4, 7, false}, 0, 44},
    {"first play from 8I misses the centre", {"quiz", "x"}, {}, {"quiz", 7, 8, true}, 7},
    {"first play ending before the centre", {"quiz", "x"}, {}, {"quiz", 7, 3, true}, 7},
    {"first play off the centre row", {"quiz", "x"}, {}, {"quiz", 6, 5, true}, 7},
    {"first play of one tile", {"a", "x"}, {}, {"a", 7, 7, true}, 16},
    {"seven tiles add the bonus", {"aeinrst", "x"}, {}, {"retains", 7, 1, true}, 0, 66},
    {"six tiles add none", {"aeinrt", "x"}, {}, {"retain", 7, 2, true}, 0, 14},
    {"a blank scores 0 but doubles the word", {"qui?", "x"}, {}, {"quiz", 7, 4, true, 3}, 0, 24},
    {"a played blank must be a blank on the rack", {"quiz", "x"}, {}, {"quiz", 7, 7, true, 0}, 2},
    {"the rack lacks a tile", {"quiaene", "x"}, {}, {"quiz", 7, 7, true}, 2},
    {"an unknown tile stands in for the missing one",
     {"ab*", "x"},
     {},
     {"bc", 7, 6, true},
     0,
     12,
     "a"},
    {"a tile on the board keeps no premium",
     {"quiz", "oo"},
     {{"quiz", 7, 4, true}},
     {"zoo", 7, 7, false},
     0,
     12,
     "",
     {"zoo"}},
    {"cross words add their letters and the new tile",
     {"quiz", "at"},
     kQuizAt8H,
     {"at", 8, 8, true},
     0,
     8,
     "",
     {"at", "ua", "it"}},
    {"a cross word takes the premium of the new tile",
     {"aeinrst", "od", "at"},
     {{"retains", 7, 1, true}, {"oda", 5, 4, false}},
     {"at", 4, 3, true},
     0,
     14,
     "",
     {"at", "toda"}},
    {"another letter under the word", {"quiz", "cat"}, kQuizAt8H, {"cat", 6, 8, false}, 4},
    {"two tiles that both differ", {"quiz", "ab"}, kQuizAt8H, {"ab", 7, 7, true}, 10},
    {"the square before the word is taken", {"quiz", "at"}, kQuizAt8H, {"at", 7, 11, true}, 3},
    {"the square after the word is taken", {"quiz", "ab"}, kQuizAt8H, {"ba", 7, 5, true}, 5},
    {"a later play touches nothing", {"quiz", "at"}, kQuizAt8H, {"at", 0, 0, true}, 6},
    {"a play of no new tile", {"quiz", "quiz"}, kQuizAt8H, {"quiz", 7, 7, true}, 12},
    {"a word off the board", {"quiz", "atat"}, kQuizAt8H, {"atat", 6, 12, true}, 14},
};

// gtest finds this overload through the namespace of Case, so it must stay there; failures then
// show the case's name instead of raw bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class PlacementCase : public ::testing::TestWithParam<Case>
{
};
} // namespace

TEST_P(PlacementCase, AppliesOrRefusesWithItsCode)
{
    const Case& c = GetParam();
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), c.racks);
    ApplyAll(game, c.before);
    // Read before the play, because an applied move passes the turn on.
    const int32_t seat = game.GetSeatOnTurn();
    const CSnapshot before(game);
    CMove move =
        Placement(game, c.play.word, c.play.row, c.play.column, c.play.across, c.play.blank1);
    ASSERT_EQ(game.PlayMove(&move), c.code);
    if (c.code != MOVE_APPLIED)
    {
        EXPECT_TRUE(CSnapshot(game) == before);
        return;
    }
    EXPECT_EQ(move.m_score, c.score);
    EXPECT_STREQ(move.m_leave, c.leave);
    EXPECT_STREQ(game.GetRack(seat), c.leave);
    EXPECT_EQ(game.GetMoveCount(), before.m_moveCount + 1);
    EXPECT_EQ(game.GetMove(game.GetMoveCount() - 1)->m_score, c.score);
    if (!c.words.empty())
    {
        std::vector<std::string> words;
        for (int32_t index = 0; index < game.GetLastWordCount(); ++index)
            words.push_back(game.GetLastWord(index));
        EXPECT_EQ(words, c.words);
    }
}

INSTANTIATE_TEST_SUITE_P(Standard, PlacementCase, ::testing::ValuesIn(kCases),
                         [](const auto& info)
                         {
                             std::string name;
                             // gtest allows only letters, digits and underscores in a test name.
                             // The cast is needed because isalnum is undefined for a negative
                             // char.
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(Placement, BlankAndLetterMarksOnTheBoard)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"qui?", "x"});
    CMove move = Placement(game, "quiz", 7, 4, true, 3);
    ASSERT_EQ(game.PlayMove(&move), MOVE_APPLIED);
    // The board shows a blank as a capital letter, while GetBoardTiles lists it as a question
    // mark.
    EXPECT_EQ(BoardRows(game)[7], "....quiZ.......");
    EXPECT_STREQ(game.GetBoardTiles(), "qui?");
    EXPECT_EQ(game.GetOwner(7, 4), 0);
    EXPECT_EQ(game.GetHeight(7, 7), 1);
    EXPECT_EQ(game.GetHeight(7, 8), 0);
}

TEST(Placement, PluralRuleRefusesABareFinalS)
{
    const CGameRulesPtr rules = VariantRules(GAME_STANDARD, false);
    CGameState cats = NewGame(rules.get(), {"cat", "s"});
    ApplyAll(cats, {{"cat", 7, 6, true}});
    // The s is the only new tile and merely extends cat, which these rules refuse. odds passes
    // under the same rules and scores 1 + 2 + 2 + 1 = 6, since the centre's premium is already
    // used up.
    CMove plural = Placement(cats, "cats", 7, 6, true);
    EXPECT_EQ(cats.PlayMove(&plural), MOVE_ONLY_PLURAL);

    CGameState odds = NewGame(rules.get(), {"odd", "s"});
    ApplyAll(odds, {{"odd", 7, 6, true}});
    CMove exception = Placement(odds, "odds", 7, 6, true);
    ASSERT_EQ(odds.PlayMove(&exception), MOVE_APPLIED);
    EXPECT_EQ(exception.m_score, 6);

    // Rules that allow plurals let the same play through.
    const CGameRulesPtr allowing = StandardRules();
    CGameState allowed = NewGame(allowing.get(), {"cat", "s"});
    ApplyAll(allowed, {{"cat", 7, 6, true}});
    CMove same = Placement(allowed, "cats", 7, 6, true);
    EXPECT_EQ(allowed.PlayMove(&same), MOVE_APPLIED);
}

TEST(Placement, PluralRuleFlagsADownPlayBesideATile)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quiz", "x"});
    ApplyAll(game, kQuizAt8H);
    // Down column 6 from row 7: the first tile laid has the q of quiz to its right.
    EXPECT_EQ(game.CheckPluralRule("at", 6, 7, false), PLURAL_DOWN_BESIDE);
    // From row 5 the word covers rows 5 and 6, above quiz, so its first tile has nothing beside
    // it. The across call is not flagged either.
    EXPECT_EQ(game.CheckPluralRule("at", 6, 5, false), 0);
    EXPECT_EQ(game.CheckPluralRule("at", 6, 7, true), 0);
}

TEST(Placement, UndoTakesBackWhatWasLaid)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quiz", "a?t"});
    ApplyAll(game, kQuizAt8H);
    const CSnapshot before(game);
    CUndoRecord undo;
    CMove move = Placement(game, "at", 8, 8, true, 0);
    ASSERT_EQ(game.DoMove(&move, &undo), MOVE_APPLIED);
    EXPECT_EQ(undo.m_entryCount, 2u);
    EXPECT_EQ(undo.m_rackChanged, 1);
    game.UndoPlacement(undo);
    // Fields are compared one by one, leaving out owners and last words, and the rack is sorted
    // because its tiles may come back in another order. The refusals below are measured against
    // this snapshot, not the earlier one.
    const CSnapshot after(game);
    EXPECT_EQ(after.m_board, before.m_board);
    EXPECT_EQ(after.m_heights, before.m_heights);
    EXPECT_EQ(after.m_boardTiles, before.m_boardTiles);
    EXPECT_EQ(after.m_moveCount, before.m_moveCount);
    EXPECT_EQ(SortedTiles(game.GetRack(1)), SortedTiles("a?t"));

    // A refused play leaves the undo record empty, so taking it back changes nothing.
    CUndoRecord refused;
    // ab clashes with the q and u already there; ta below would end at column 6, right before the
    // q.
    CMove bad = Placement(game, "ab", 7, 7, true);
    ASSERT_EQ(game.DoMove(&bad, &refused), MOVE_CONTRADICTS_LINE);
    CMove late = Placement(game, "ta", 7, 5, true);
    ASSERT_EQ(game.DoMove(&late, &refused), MOVE_SQUARE_AFTER_OCCUPIED);
    EXPECT_EQ(refused.m_entryCount, 0u);
    EXPECT_EQ(refused.m_rackChanged, 0);
    game.UndoPlacement(refused);
    EXPECT_TRUE(CSnapshot(game) == after);
}

TEST(Placement, ExchangeAndPassTakeTheirTiles)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quiz", "ab"});
    CMove exchange;
    // InitTiles with letters makes an exchange, with an empty string a pass. PlayMove takes the
    // tiles off the rack and draws none, so seat 0 is left with iz.
    exchange.InitTiles("qu");
    ASSERT_EQ(game.PlayMove(&exchange), MOVE_APPLIED);
    EXPECT_STREQ(game.GetRack(0), "iz");
    EXPECT_STREQ(exchange.m_leave, "iz");
    CMove pass;
    pass.InitTiles("");
    ASSERT_EQ(game.PlayMove(&pass), MOVE_APPLIED);
    EXPECT_STREQ(pass.m_leave, "ab");
    CMove missing;
    missing.InitTiles("qq");
    EXPECT_EQ(game.PlayMove(&missing), MOVE_TILES_NOT_ON_RACK);
    EXPECT_STREQ(game.GetRack(0), "iz");
    EXPECT_EQ(game.GetMoveCount(), 2);
}

TEST(Placement, DamagedRecordsAreRefusedBeforeTheyTouchTheBoard)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quiz", "x"});
    const CSnapshot before(game);
    // Lines and starts run from 0 to 14, so 15, -3 and 120 are off the board. The other words hold
    // capitals, a byte outside a to z or a question mark, none of which matches a tile on the
    // rack.
    struct
    {
        int32_t line, start;
        const char* word;
        int32_t code;
    } cases[] = {
        {15, 7, "quiz", MOVE_OFF_BOARD},        {7, -3, "quiz", MOVE_OFF_BOARD},
        {7, 15, "quiz", MOVE_OFF_BOARD},        {120, 7, "quiz", MOVE_OFF_BOARD},
        {7, 7, "QUIZ", MOVE_TILES_NOT_ON_RACK}, {7, 7, "qu\xe9z", MOVE_TILES_NOT_ON_RACK},
        {7, 7, "qu?z", MOVE_TILES_NOT_ON_RACK},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.word);
        CMove move;
        // Set puts the raw values straight into the record. The cases share one game, which works
        // because each refusal leaves it unchanged.
        move.Set(c.word, c.line, c.start, true, -1, -1, false, 4);
        EXPECT_EQ(game.PlayMove(&move), c.code);
        EXPECT_TRUE(CSnapshot(game) == before);
    }
    CMove noChallenge;
    noChallenge.InitNoChallenge();
    EXPECT_EQ(game.PlayMove(&noChallenge), MOVE_LAYS_NO_TILE);
    CMove junkExchange;
    junkExchange.InitTiles("q\xe9");
    EXPECT_EQ(game.PlayMove(&junkExchange), MOVE_TILES_NOT_ON_RACK);
    EXPECT_TRUE(CSnapshot(game) == before);
}

TEST(Placement, BoardQueriesOfTheMoveGenerator)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"quiz", "at"});
    ApplyAll(game, kQuizAt8H);
    // Row 7 holds quiz from column 7; in record coordinates across, line 7.
    EXPECT_TRUE(game.HasTileBeside(8, 7, true));
    EXPECT_FALSE(game.HasTileBeside(8, 6, true));
    EXPECT_TRUE(game.HasTileBeside(6, 7, false));
    // The anchors here are empty squares touching a tile: before the q, after the z and above the
    // u. The u's own square is occupied, and (5, 8) touches nothing.
    EXPECT_TRUE(game.IsAnchor(7, 6, true));
    EXPECT_TRUE(game.IsAnchor(7, 11, true));
    EXPECT_TRUE(game.IsAnchor(6, 8, true));
    EXPECT_FALSE(game.IsAnchor(7, 8, true));
    EXPECT_FALSE(game.IsAnchor(5, 8, true));
    CMove from;
    from.Set("xx", 8, 0, true, -1, -1, false, 0);
    EXPECT_EQ(game.FindAnchorFrom(from), 7);
    EXPECT_EQ(game.FindWordStart(7, 11, true), 7);
    EXPECT_EQ(game.FindWordStart(7, 5, true), 5);
    char line[16];
    game.GetLine(line, 7, true);
    // Empty squares are zero bytes, so the comparison needs an explicit length; a plain C string
    // would end at the first square.
    EXPECT_EQ(std::string(line, 15), std::string("\0\0\0\0\0\0\0quiz\0\0\0\0", 15));
    game.GetLine(line, 8, false);
    EXPECT_EQ(line[7], 'u');
    EXPECT_EQ(line[15], 0);

    // Across at (6,8), the square above the u: nothing before it, "u" after it.
    char pattern[32];
    game.GetCrossPattern(pattern, 6, 8, true);
    // The pattern is two strings back to back, the letters before the square and those after it.
    // An empty first string is just its terminator, so the second starts at pattern + 1; after z
    // it starts at pattern + 2.
    EXPECT_EQ(pattern[0], 0);
    EXPECT_STREQ(pattern + 1, "u");
    game.GetCrossPattern(pattern, 8, 10, true);
    EXPECT_STREQ(pattern, "z");
    EXPECT_STREQ(pattern + 2, "");
    EXPECT_EQ(game.GetCrossLetterSum(8, 10, true), 10);
    EXPECT_EQ(game.GetCrossLetterSum(6, 7, true), 10);
    EXPECT_EQ(game.GetCrossLetterSum(0, 0, true), 0);
    // (8,8) is a double-letter square below the u.
    EXPECT_EQ(game.GetSquareHeuristic(8, 8, true, 5), 2 * 5 + 2);
    EXPECT_EQ(game.GetSquareHeuristic(8, 9, true, 5), 5 + 1);
    EXPECT_EQ(game.GetSquareHeuristic(0, 0, true, 5), 5);
    EXPECT_FALSE(game.IsBoardEmpty());
    EXPECT_TRUE(NewGame(rules.get(), {"a"}).IsBoardEmpty());
}

// A down play of one tile beside other tiles is rewritten as the across play through that tile:
// it lays the same tile on the same square for the same score. Other records stay as they are.
TEST(Placement, ASingleTileDownPlayHasAnAcrossForm)
{
    const CGameRulesPtr rules = StandardRules();
    CGameState game = NewGame(rules.get(), {"axib?", "t"});
    ApplyAll(game, {{"ax", 7, 7, true}, {"at", 7, 7, false}});
    // The t lies under the a of ax, so xi down lays only its i at (8, 8), which reads ti across
    // from column 7. bat down lays its b at (6, 7), where row 6 has no neighbour, so it has no
    // across form.
    const struct
    {
        Play play;
        bool rewritten;
        const char* word;
        int32_t line;
        int32_t start;
        int32_t blank;
    } cases[] = {
        {{"xi", 7, 8, false}, true, "ti", 8, 7, -1},
        {{"xi", 7, 8, false, 1}, true, "ti", 8, 7, 1},
        {{"bat", 6, 7, false}, false, "bat", 7, 6, -1},
        {{"ti", 8, 7, true}, false, "ti", 8, 7, -1},
    };
    for (const auto& c : cases)
    {
        const CMove down =
            Placement(game, c.play.word, c.play.row, c.play.column, c.play.across, c.play.blank1);
        // ToAcrossForm rewrites its argument in place, so the original stays in down for
        // comparison.
        CMove across = down;
        EXPECT_EQ(game.ToAcrossForm(&across), c.rewritten) << c.play.word;
        EXPECT_STREQ(across.m_word, c.word);
        EXPECT_EQ(across.m_line, c.line);
        EXPECT_EQ(across.m_start, c.start);
        EXPECT_EQ(across.m_across != 0, c.rewritten || c.play.across);
        EXPECT_EQ(across.m_blank1, c.blank);
        EXPECT_EQ(across.m_tileCount, down.m_tileCount);

        // Each form is played on its own copy, since both lay a tile on the same square and the
        // next case needs the board as it was.
        CGameState downGame = game;
        CGameState acrossGame = game;
        CMove downPlayed = down;
        ASSERT_EQ(downGame.PlayMove(&downPlayed), MOVE_APPLIED) << c.play.word;
        ASSERT_EQ(acrossGame.PlayMove(&across), MOVE_APPLIED) << c.word;
        EXPECT_EQ(BoardRows(acrossGame), BoardRows(downGame));
        EXPECT_EQ(across.m_score, downPlayed.m_score);
        EXPECT_STREQ(acrossGame.GetRack(0), downGame.GetRack(0));
    }
    CMove pass("");
    EXPECT_FALSE(game.ToAcrossForm(&pass));
}
