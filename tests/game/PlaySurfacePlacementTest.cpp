// What the user does on the board during a turn, and plays laid with their effects: the
// placement cases by cell, carried tile and button, the row and column tests, typing and
// Backspace, the provisional score against the engine's, challenges and the training pages.

#include "core/CoreAnimation.h"
#include "game/BoardGeometry.h"
#include "game/OrvexSchoolHandlers.h"
#include "game/RecordingGameInterface.h"
#include "tests/game/HandlerHarness.h"
#include "tests/game/PlaySurfaceFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/wordgame/TestLexicon.h"
#include "wordgame/BestPlays.h"
#include "wordgame/GameController.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Referee.h"
#include "wordgame/RequestMessages.h"
#include "wordgame/TrainingRounds.h"

#include <cctype>
#include <cstring>
#include <filesystem>

using namespace BoardGeometry;

namespace
{
constexpr uint8_t kBackspace = 14;

class PlacementTest : public CPlaySurfaceTest
{
protected:
    void SetUp() override
    {
        CPlaySurfaceTest::SetUp();
        m_surface.m_openBlankChooser = [this] { ++m_blankChooserOpened; };
        MakeSurface();
        m_board->SetInputEnabled(true);
        m_board->UpdateNeighbourFlags();
    }
    // A test's word list and interface live in the test itself: let go of both.
    void TearDown() override
    {
        m_surface.m_schoolHandler = nullptr;
        m_context.m_interface = nullptr;
        CPlaySurfaceTest::TearDown();
    }
    // The board pages the words of words and tells ui what its step buttons offer.
    void PageWordsOf(CAbstractOrvexEventHandler* words, CRecordingGameInterface* ui)
    {
        m_context.m_interface = ui;
        m_surface.m_schoolHandler = [words] { return words; };
    }
    void Click(int32_t row, int32_t col, bool right = false)
    {
        int32_t x = 0, y = 0;
        CellCentre(row, col, &x, &y);
        CPlaySurface::CInput input = At(x, y);
        (right ? input.rightDown : input.leftUp) = true;
        Frame(input);
    }
    void Type(char c, uint8_t scan = 0)
    {
        CPlaySurface::CInput input = m_input;
        input.character = uint8_t(c);
        input.scanCode = scan;
        Frame(input);
    }
    void Older(int32_t row, int32_t col, char letter)
    {
        m_board->SetLetter(row, col, letter, 2);
        m_board->UpdateNeighbourFlags();
    }
    std::string Cell(int32_t row, int32_t col) const
    {
        const char letter = m_board->GetLetter(row, col);
        return letter ? std::string(1, letter) + char('0' + m_board->GetTileState(row, col)) : "";
    }
    int32_t m_blankChooserOpened = 0;
};

// A handler whose candidates and hint display a test sets.
class CTutorCursorHandler : public CAbstractOrvexEventHandler
{
public:
    using CAbstractOrvexEventHandler::CAbstractOrvexEventHandler;
    void SetCandidate(bool across, int32_t line, int32_t start)
    {
        m_candidates[0] = CMove();
        std::strcpy(m_candidates[0].m_word, "word");
        m_candidates[0].m_score = 8;
        m_candidates[0].m_across = across ? 1 : 0;
        m_candidates[0].m_line = int8_t(line);
        m_candidates[0].m_start = int8_t(start);
    }
    void ShowHint(const CHintDisplayRecord& record) { ShowHintDisplay(DiffDisplayState(record)); }
};

TEST_F(PlacementTest, ClicksByCellCarriedTileAndButton)
{
    struct CCase
    {
        const char* name;
        const char* cellBefore; // "" empty, "x0" a tile of this turn, "x2" an older one
        char held;
        bool right;
        const char* cellAfter;
        char heldAfter;
        const char* rackAfter;
        const char* sound;
    };
    const CCase cases[] = {
        {"drop a letter", "", 'a', false, "a0", 0, "...", "PlaceTileOnBoard"},
        {"drop a blank", "", '{', false, "{0", 0, "...", ""},
        {"swap with this turn's tile", "b0", 'a', false, "a0", 'b', "...", "PickupTileFromBoard"},
        {"pick up with the left button", "b0", 0, false, "", 'b', "...", "PickupTileFromBoard"},
        {"blank over this turn's tile", "b0", '{', false, "{0", 0, "b..", "PickupTileFromBoard"},
        {"an older tile stays", "c2", 'a', false, "c2", 'a', "...", ""},
        {"right click returns this turn's tile", "b0", 0, true, "", 0, "b..",
         "PickupTileFromBoard"},
        {"right click while carrying: the board tile stays, the rack takes the carried one", "b0",
         'a', true, "b0", 0, "a..", "PlaceTileOnRack"},
        {"right click on an older tile", "c2", 0, true, "c2", 0, "...", ""},
    };
    for (const CCase& c : cases)
    {
        m_board->Clear();
        m_rack->Clear();
        m_cursor->SetHeldTile(0);
        m_sounds.clear();
        if (c.cellBefore[0])
            m_board->SetLetter(5, 5, c.cellBefore[0], c.cellBefore[1] - '0');
        m_cursor->SetHeldTile(c.held);
        Click(5, 5, c.right);
        EXPECT_EQ(Cell(5, 5), c.cellAfter) << c.name;
        EXPECT_EQ(m_cursor->GetHeldTile(), c.heldAfter) << c.name;
        std::string rack = m_rack->SlotText();
        rack.erase(std::remove(rack.begin(), rack.end(), '.'), rack.end());
        EXPECT_EQ(rack + std::string(3 - std::min<size_t>(rack.size(), 3), '.'), c.rackAfter)
            << c.name;
        EXPECT_EQ(m_sounds.empty() ? "" : m_sounds.back(), std::string(c.sound)) << c.name;
    }
    EXPECT_EQ(m_blankChooserOpened, 2);
}

TEST_F(PlacementTest, ClickingTheTypingCellTurnsDownThenHides)
{
    Click(3, 3);
    EXPECT_TRUE(m_board->IsWordCursorShown());
    EXPECT_EQ(m_board->GetTypingDirection(), 1);
    Click(3, 3);
    EXPECT_TRUE(m_board->IsWordCursorShown());
    EXPECT_EQ(m_board->GetTypingDirection(), 0);
    Click(3, 3);
    EXPECT_FALSE(m_board->IsWordCursorShown());
    Older(4, 4, 'z');
    Click(3, 3);
    Click(4, 4, true);
    EXPECT_FALSE(m_board->IsWordCursorShown()) << "a right click on an older tile hides it";
    EXPECT_EQ(Cell(4, 4), "z2");
}

TEST_F(PlacementTest, TypingUsesTheRackThenABlankAndStopsAtTheEdge)
{
    m_rack->SetTiles("ca?");
    Click(0, 12);
    Type('C');
    Type('7');
    EXPECT_EQ(Cell(0, 12), "c0");
    Type('x'); // not on the rack: the blank stands for it
    EXPECT_EQ(Cell(0, 13), "x0");
    EXPECT_TRUE(m_board->IsBlank(0, 13));
    Type('a');
    EXPECT_EQ(Cell(0, 14), "a0");
    EXPECT_FALSE(m_board->IsWordCursorShown()) << "the edge ends the typing";
    EXPECT_EQ(m_rack->CountTiles(), 0);
}

TEST_F(PlacementTest, BackspaceSkipsOlderTilesAndStopsAtAGap)
{
    m_rack->SetTiles("ab");
    Older(6, 4, 'q');
    Click(6, 3);
    Type('a');
    EXPECT_EQ(m_board->GetTypingCol(), 5) << "typing skips the older tile";
    Type(0, kBackspace);
    EXPECT_EQ(Cell(6, 3), "");
    EXPECT_EQ(m_board->GetTypingCol(), 3);
    EXPECT_EQ(Cell(6, 4), "q2");
    Type(0, kBackspace);
    EXPECT_EQ(m_board->GetTypingCol(), 3) << "an empty cell before stops it";
    EXPECT_EQ(m_rack->CountTiles(), 2);
}

TEST_F(PlacementTest, RowAndColumnTests)
{
    struct CCase
    {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> older, placed;
        bool valid;
        int32_t direction;
    };
    const CCase cases[] = {
        {"a tile below an older one is a down play", {{5, 5}}, {{6, 5}}, true, 0},
        {"a tile beside an older one is an across play", {{5, 5}}, {{5, 6}}, true, 1},
        {"a gap in the row", {{5, 5}}, {{5, 6}, {5, 8}}, false, -1},
        {"an older tile fills the gap", {{5, 7}}, {{5, 6}, {5, 8}}, true, 1},
        {"two rows", {{5, 5}}, {{5, 6}, {6, 7}}, false, -1},
        {"touching nothing", {{5, 5}}, {{9, 9}, {9, 10}}, false, -1},
        {"through the empty centre", {}, {{7, 6}, {7, 7}}, true, 1},
    };
    for (const CCase& c : cases)
    {
        m_board->Clear();
        for (const auto& cell : c.older)
            m_board->SetLetter(cell.first, cell.second, 'e', 2);
        m_board->UpdateNeighbourFlags();
        for (const auto& cell : c.placed)
            m_board->SetLetter(cell.first, cell.second, 'a', 0);
        ASSERT_EQ(m_board->IsPlacementValid(), c.valid) << c.name;
        if (!c.valid)
            continue;
        UIPlayRecord play;
        m_board->GetPlay(&play);
        EXPECT_EQ(play.m_direction, c.direction) << c.name;
        EXPECT_EQ(play.m_newTiles, int32_t(c.placed.size())) << c.name;
    }
}

TEST_F(PlacementTest, ASevenTilePlayShowsOnlyTheBingo)
{
    UIPlayRecord play;
    CLexavantBoard::ResetPlayRecord(&play);
    std::strcpy(play.m_letters, "pasting");
    play.m_row = 7;
    play.m_column = 4;
    play.m_direction = 1;
    play.m_newTiles = 7;
    m_board->ShowPlay(&play);
    ASSERT_EQ(m_board->GetAnimationCount(), 1u);
    EXPECT_EQ(Cell(7, 4), "p1");
    play.m_newTiles = 3;
    std::strcpy(play.m_letters, "sat");
    play.m_row = 8;
    play.m_column = 10;
    play.m_direction = 0;
    m_board->StopAnimations();
    m_clock = 5000;
    m_board->ShowPlay(&play);
    EXPECT_EQ(Cell(7, 4), "p2") << "the older play ages";
    ASSERT_EQ(m_board->GetAnimationCount(), 3u);
    // Newest first: the stagger puts each later tile's effect later.
    m_clock = 5000;
    Frame(At(0, 0));
    EXPECT_NE(m_board->GetAnimation(2)->GetCurrentFrame(), -1);
    EXPECT_EQ(m_board->GetAnimation(0)->GetCurrentFrame(), -1) << "the third tile waits";
    EXPECT_EQ(m_board->GetHighestPremium(&play), 4) << "the double word at 10,10";
}

TEST_F(PlacementTest, AFreezeEffectsFrameLooksAsItsGolden)
{
    UIPlayRecord play;
    CLexavantBoard::ResetPlayRecord(&play);
    // Inside the board, clear of its frame.
    std::strcpy(play.m_letters, "ox");
    play.m_row = 2;
    play.m_column = 6;
    play.m_direction = 1;
    play.m_newTiles = 2;
    m_board->ShowPlay(&play);
    for (int32_t frame = 0; frame < 3; ++frame)
    {
        m_clock += 40;
        Frame(At(0, 0));
    }
    const CCoreRect cell = m_board->CellRect(2, 7);
    ExpectGolden("effect-frame",
                 {cell.left - 30, cell.top - 20, cell.right + 30, cell.bottom + 30});
}

// Lines of kind 0 are the board's; of two with the same name the later stands, names are
// matched exactly, and nothing after "END_OF_FILE" is read.
TEST_F(PlacementTest, ALaterEffectLineOfTheSameNameWins)
{
    CTemporaryFolder home;
    std::filesystem::create_directories(home.File("Data"));
    home.Write("Data/BoardEffects.dat", "TileFreezeAcross 0 First.gra 10 20 1\n"
                                        "TileFreezeAcross 0 Second.gra 30 40 2\n"
                                        "TileFreezeAcross 1 OtherKind.gra 50 60 3\n"
                                        "tilefreezedown 0 LowerCase.gra 70 80 0\n"
                                        "END_OF_FILE\n"
                                        "TileFreezeAcross 0 Past.gra 90 99 0\n");
    CMovedFolders moved(LEXAVANT_PROGRAM_DIR, home.Path());
    CLexavantBoard board(&m_surface, int32_t(m_gameLayer), m_tileSet.get());
    const BoardEffect* freeze = board.GetResolvedEffect(0);
    ASSERT_NE(freeze, nullptr);
    EXPECT_EQ(freeze->file, "Second.gra");
    EXPECT_EQ(freeze->interval, 30);
    EXPECT_EQ(freeze->stagger, 40);
    EXPECT_EQ(freeze->anchor, 2);
    EXPECT_EQ(board.GetResolvedEffect(1), nullptr) << "names are case-sensitive";
    ASSERT_NE(board.FindBoardEffect("TileFreezeAcross", 1), nullptr);
    EXPECT_EQ(board.FindBoardEffect("TileFreezeAcross", 1)->file, "OtherKind.gra");
    EXPECT_EQ(board.GetEffectFrameCount(0), 0) << "its frames file does not exist";
    ASSERT_TRUE(board.GetBoardAnimations());
    board.PlayCellEffect(0, 7, 7, 0, m_clock);
    EXPECT_EQ(board.GetAnimationCount(), 0u) << "a slot without frames makes no animation";
}

TEST_F(PlacementTest, WithAnimationsOffPlaysAreStillLaidAndAged)
{
    m_board->SetBoardAnimations(false);
    EXPECT_EQ(m_board->GetAnimationLayer(), -1);
    UIPlayRecord play;
    CLexavantBoard::ResetPlayRecord(&play);
    std::strcpy(play.m_letters, "at");
    play.m_row = 7;
    play.m_column = 7;
    play.m_direction = 1;
    play.m_newTiles = 2;
    m_board->ShowPlay(&play);
    EXPECT_EQ(m_board->GetAnimationCount(), 0u);
    EXPECT_EQ(Cell(7, 8), "t1");
}

// The automatic player's pause of the effects is not the player's option: the stored option
// stays on through the pause, and a program ended during it starts with the effects on.
TEST_F(PlacementTest, PausedAnimationsLeaveThePlayersOptionStored)
{
    ASSERT_TRUE(m_board->GetBoardAnimations());
    ASSERT_GE(m_board->GetAnimationLayer(), 0);
    m_context.m_playSurface = &m_surface;
    auto solver = std::make_unique<CTutorCursorHandler>(&m_context);
    solver->SetAutoCommit(1);
    EXPECT_EQ(m_board->GetAnimationLayer(), -1) << "no effects while the automatic player plays";
    EXPECT_TRUE(m_board->GetBoardAnimations()) << "the display options still show the choice";
    solver.reset();
    m_context.m_playSurface = nullptr;
    CLexavantBoard nextStart(&m_surface, int32_t(m_gameLayer), m_tileSet.get());
    EXPECT_TRUE(nextStart.GetBoardAnimations());

    m_board->SetBoardAnimations(false);
    m_board->PauseBoardAnimations(true);
    m_board->SetBoardAnimations(true);
    EXPECT_EQ(m_board->GetAnimationLayer(), -1) << "an option chosen during the pause waits";
    m_board->PauseBoardAnimations(false);
    EXPECT_GE(m_board->GetAnimationLayer(), 0);
}

TEST_F(PlacementTest, AWithdrawnPlayLeavesTheOlderTileAndPuffsOnTheLastCell)
{
    Older(3, 6, 'a');
    UIPlayRecord play;
    CLexavantBoard::ResetPlayRecord(&play);
    std::strcpy(play.m_letters, "cat");
    play.m_row = 3;
    play.m_column = 5;
    play.m_direction = 1;
    play.m_newTiles = 2;
    m_board->ShowPlay(&play);
    m_board->StopAnimations();
    m_board->ShowChallengeResult(&play, false);
    EXPECT_EQ(Cell(3, 5), "");
    EXPECT_EQ(Cell(3, 6), "a2");
    EXPECT_EQ(Cell(3, 7), "");
    EXPECT_EQ(m_board->GetAnimationCount(), 3u) << "two break-ups and the closing puff";
}

// A training handler whose found words the pages show.
class CWordListHandler : public CAbstractOrvexEventHandler
{
public:
    CWordListHandler(COrvexHandlerContext* context, int32_t length, int32_t words)
        : CAbstractOrvexEventHandler(context), m_length(length), m_words(words)
    {
    }
    int32_t GetTargetWordLength() override { return m_length; }
    int32_t GetMoveCount() override { return m_words; }
    bool GetMoveWord(int32_t index, std::string* word) override
    {
        if (index >= m_words)
            return false;
        *word = std::string(size_t(m_length), char('a' + index % 26));
        return true;
    }

private:
    int32_t m_length;
    int32_t m_words;
};

TEST_F(PlacementTest, WordPagesFitTwoSevensSideBySideAndOneLongWordARow)
{
    CWordListHandler sevens(&m_context, 7, 30);
    m_surface.m_schoolHandler = [&] { return &sevens; };
    m_board->ShowWordPage(0, true);
    EXPECT_EQ(Cell(0, 0), "a2");
    EXPECT_EQ(Cell(13, 0), "n2");
    EXPECT_EQ(Cell(0, 8), "o2") << "the second column of words starts at column 8";
    EXPECT_EQ(Cell(0, 7), "");
    m_board->NextWordPage();
    EXPECT_EQ(Cell(0, 0), "c2") << "28 words a page: the next starts with word 28";
    EXPECT_EQ(Cell(2, 0), "");
    CWordListHandler longWords(&m_context, 15, 3);
    m_surface.m_schoolHandler = [&] { return &longWords; };
    m_board->ShowWordPage(0, true);
    EXPECT_EQ(Cell(0, 14), "a2");
    EXPECT_EQ(Cell(2, 14), "c2");
    m_surface.m_schoolHandler = nullptr;
}

// Two words of seven letters a row make 28 a page, so the last two of 30 go to a second page.
constexpr int32_t kFoundWords = 30;

// The words of an anagram round as its handler gives them to the board.
class CFoundWords : public CAbstractOrvexEventHandler
{
public:
    using CAbstractOrvexEventHandler::CAbstractOrvexEventHandler;
    int32_t GetTargetWordLength() override { return 7; }
    int32_t GetMoveCount() override { return kFoundWords; }
    bool GetMoveWord(int32_t index, std::string* word) override
    {
        if (index >= kFoundWords)
            return false;
        *word = std::string(7, char('a' + index % 26));
        return true;
    }
};

// An anagram round's found words fill pages of 14 rows on the board, and the step buttons
// page through them: back from the second page on, forward while another page follows.
TEST_F(PlacementTest, TheStepButtonsPageThroughTheFoundWords)
{
    CFoundWords found(&m_context);
    CRecordingGameInterface ui;
    PageWordsOf(&found, &ui);
    m_board->ShowWordPage(0, true);
    EXPECT_EQ(Cell(13, 8), "b2") << "word 27 ends the first page";
    m_board->NextWordPage();
    EXPECT_EQ(Cell(0, 0), "c2") << "word 28 starts the second";
    EXPECT_EQ(Cell(1, 0), "d2");
    EXPECT_EQ(Cell(2, 0), "");
    m_board->PreviousWordPage();
    std::vector<std::string> buttons;
    for (const std::string& line : ui.GetLog())
        if (line.rfind("word pages: ", 0) == 0)
            buttons.push_back(line);
    EXPECT_EQ(buttons, (std::vector<std::string>{"word pages: previous off, next on",
                                                 "word pages: previous on, next off",
                                                 "word pages: previous off, next on"}));
}

// Forward is offered only while a word waits on a later page: a page filled to its last row
// has none after it.
TEST_F(PlacementTest, AFullLastPageOffersNoNextPage)
{
    struct CCase
    {
        int32_t words;
        int32_t page;
        const char* buttons;
    };
    const CCase cases[] = {
        {0, 0, "word pages: previous off, next off"},
        {27, 0, "word pages: previous off, next off"},
        {28, 0, "word pages: previous off, next off"},
        {29, 0, "word pages: previous off, next on"},
        {56, 1, "word pages: previous on, next off"},
        {57, 1, "word pages: previous on, next on"},
    };
    for (const CCase& c : cases)
    {
        CWordListHandler found(&m_context, 7, c.words);
        CRecordingGameInterface ui;
        PageWordsOf(&found, &ui);
        m_board->ShowWordPage(c.page, true);
        ASSERT_FALSE(ui.GetLog().empty()) << c.words;
        EXPECT_EQ(ui.GetLog().back(), c.buttons) << c.words << " words, page " << c.page;
    }
}

// The candidate's cursor walks past the earlier tiles at its start, along the play only: on the
// bottom row and down the last column as well as anywhere else.
TEST_F(PlacementTest, TheCandidateCursorStepsPastEarlierTilesOnEveryLine)
{
    struct CCase
    {
        bool across;
        int32_t line;
        int32_t start;
        int32_t row;
        int32_t col;
    };
    const CCase cases[] = {
        {true, 7, 3, 7, 5},    {false, 7, 3, 5, 7},  {true, 14, 3, 14, 5},
        {false, 14, 3, 5, 14}, {true, 3, 12, 3, 14}, {false, 0, 12, 14, 0},
    };
    m_context.m_playSurface = &m_surface;
    CTutorCursorHandler handler(&m_context);
    for (const CCase& c : cases)
    {
        m_board->Clear();
        const int32_t row = c.across ? c.line : c.start;
        const int32_t col = c.across ? c.start : c.line;
        Older(row, col, 'a');
        Older(c.across ? row : row + 1, c.across ? col + 1 : col, 'b');
        handler.SetCandidate(c.across, c.line, c.start);
        handler.ShowCandidateCursor(0);
        EXPECT_TRUE(m_board->IsWordCursorShown());
        EXPECT_EQ(m_board->GetTypingRow(), c.row) << c.across << " " << c.line << " " << c.start;
        EXPECT_EQ(m_board->GetTypingCol(), c.col) << c.across << " " << c.line << " " << c.start;
        EXPECT_EQ(m_board->GetTypingDirection(), c.across ? 1 : 0);
    }
    m_context.m_playSurface = nullptr;
}

// Hints narrowed to one square put the typing cursor on the square they marked (A its row, B
// its column), in the direction they gave, and the marks make way for it.
TEST_F(PlacementTest, AHintNarrowedToOneSquareTypesOnThatSquare)
{
    m_context.m_playSurface = &m_surface;
    for (const int8_t direction : {int8_t(1), int8_t(0)})
    {
        CTutorCursorHandler handler(&m_context);
        CHintDisplayRecord rows;
        rows.m_firstA = 4;
        rows.m_lastA = 4;
        rows.m_firstB = 2;
        rows.m_lastB = 14;
        handler.ShowHint(rows);
        EXPECT_TRUE(m_board->IsHighlighted(4, 9));
        EXPECT_FALSE(m_board->IsWordCursorShown()) << "the rows alone are not a square";
        CHintDisplayRecord square;
        square.m_firstB = 9;
        square.m_lastB = 9;
        square.m_direction = direction;
        handler.ShowHint(square);
        EXPECT_TRUE(m_board->IsWordCursorShown()) << "direction " << int(direction);
        EXPECT_EQ(m_board->GetTypingRow(), 4) << "direction " << int(direction);
        EXPECT_EQ(m_board->GetTypingCol(), 9) << "direction " << int(direction);
        EXPECT_EQ(m_board->GetTypingDirection(), direction);
        EXPECT_FALSE(m_board->IsHighlighted(4, 9)) << "the cursor takes the marks' place";
        m_board->ShowWordCursor(false);
    }
    m_context.m_playSurface = nullptr;
}

// The normal game with the board: the provisional score of the engine's best play laid on the
// board from the rack is the engine's own score, and shows on the status line.
class ProvisionalScoreTest : public PlacementTest
{
protected:
    // A game's handlers behind this fixture's board and rack for as long as it lives.
    class CAttachedGame
    {
    public:
        CAttachedGame(ProvisionalScoreTest& test, CHandlerHarness& game)
            : m_test(test), m_game(game)
        {
            m_test.m_surface.m_handlers = &m_game.m_context;
            m_test.m_surface.m_gameHandler = m_game.m_handler.get();
            m_game.m_context.m_playSurface = &m_test.m_surface;
            m_game.m_context.m_playBoard = m_test.m_board.get();
        }
        ~CAttachedGame()
        {
            m_game.m_context.m_playSurface = nullptr;
            m_game.m_context.m_playBoard = nullptr;
            m_test.m_surface.m_handlers = &m_test.m_context;
            m_test.m_surface.m_gameHandler = nullptr;
        }
        CAttachedGame(const CAttachedGame&) = delete;
        CAttachedGame& operator=(const CAttachedGame&) = delete;

    private:
        ProvisionalScoreTest& m_test;
        CHandlerHarness& m_game;
    };

    // A training round of one lesson behind this fixture's board, started, for as long as it
    // lives.
    class CAttachedRound
    {
    public:
        CAttachedRound(ProvisionalScoreTest& test, const char* name, uint32_t lesson)
            : m_test(test), m_game(name), m_attached(test, m_game),
              m_school(NewOrvexSchoolHandler(1, &m_game.m_context,
                                             m_game.m_handler->GetGameController()))
        {
            m_school->GetNextGameSetup().m_lesson = lesson;
            m_game.m_services.m_handler = m_school.get();
            m_game.m_handler->GetGameController()->SeedGenerator(7);
            m_test.m_surface.m_schoolHandler = [this] { return m_school.get(); };
            m_school->StartMiniGame(-1);
        }
        ~CAttachedRound()
        {
            m_game.m_services.m_handler = m_game.m_handler.get();
            m_game.m_handler->ReleaseSetupObjects();
            m_school.reset();
            ReleaseTrainingRoundPlayer();
            m_test.m_surface.m_schoolHandler = nullptr;
        }
        CAttachedRound(const CAttachedRound&) = delete;
        CAttachedRound& operator=(const CAttachedRound&) = delete;

        ProvisionalScoreTest& m_test;
        CHandlerHarness m_game;
        const CAttachedGame m_attached;
        std::unique_ptr<CAbstractOrvexEventHandler> m_school;
    };

    CTestLexicon m_lexicon;
};

TEST_F(ProvisionalScoreTest, EqualsTheEnginesScore)
{
    CHandlerHarness game("ProvisionalScore");
    const CAttachedGame attached(*this, game);
    game.Start({"H:Ann", "C:Orvex"});
    ASSERT_TRUE(game.PumpUntil([&] { return game.HasRequest(REQUEST_GET_MOVE); }));
    EXPECT_EQ(m_rack->CountTiles(), 7) << "the rack shows Ann's tiles";
    ASSERT_GT(game.m_handler->ComputeCandidateMoves(0), 0);
    const CMove best = game.m_handler->GetCandidate(0);
    ASSERT_TRUE(best.IsPlacement());
    game.m_handler->ShowCandidateOnBoard(0);
    ASSERT_TRUE(m_board->IsPlacementValid());
    EXPECT_EQ(m_board->GetProvisionalScore(), best.m_score);
    m_board->UpdatePlayStatus();
    EXPECT_GE(game.m_interface.CountLines("status: Score: " + std::to_string(best.m_score)), 1);
    EXPECT_EQ(m_rack->CountTiles(), 7 - best.m_tileCount);
    // A single tile on the empty centre is refused while a game runs.
    m_board->ReturnNewTilesToRack();
    m_board->SetLetter(7, 7, 'a', 0);
    EXPECT_FALSE(m_board->IsPlacementValid());
    m_board->SetLetter(7, 7, 0, -1);
}
// The computer's play stays on the status line into the person's turn that follows it.
TEST_F(ProvisionalScoreTest, TheComputersPlayIsOnTheStatusLineWhenThePersonsTurnBegins)
{
    CHandlerHarness game("ComputersPlay");
    const CAttachedGame attached(*this, game);
    game.Start({"H:Ann", "C:Orvex"});
    ASSERT_TRUE(game.PumpUntil([&] { return game.HasRequest(REQUEST_GET_MOVE); }));
    game.m_handler->ReplyPass();
    ASSERT_TRUE(game.PumpUntil(
        [&]
        { return game.HasRequest(REQUEST_GET_MOVE) && game.m_handler->GetShownMoveCount() == 2; }));
    const CGameState position = game.m_handler->GetGameController()->GetReferee().CopyGameState();
    const CMove& played = *position.GetMove(1);
    ASSERT_TRUE(played.IsPlacement()) << "the computer plays a word at its first turn";
    std::string word = played.m_word;
    for (char& letter : word)
        letter = char(std::toupper(uint8_t(letter)));
    std::string last;
    for (const std::string& line : game.m_interface.GetLog())
        if (line.rfind("status: ", 0) == 0)
            last = line;
    EXPECT_EQ(last, "status: Orvex played " + word + " for " + std::to_string(played.m_score) +
                        " points.");
}

// The board and the rack take input while the game runs, and neither once it is over: at a
// position that ends the game and at the end of the game.
TEST_F(ProvisionalScoreTest, TheBoardAndTheRackStopTakingInputWhenTheGameIsOver)
{
    CHandlerHarness game("InputAtTheEnd");
    const CAttachedGame attached(*this, game);
    m_rack->SetEnabled(false);
    game.Start({"H:Ann", "C:Orvex"});
    ASSERT_TRUE(game.PumpUntil([&] { return game.HasRequest(REQUEST_GET_MOVE); }));
    EXPECT_TRUE(m_rack->IsEnabled());
    EXPECT_FALSE(m_rack->IsHidden());
    CGameState over = game.m_handler->GetGameController()->GetReferee().CopyGameState();
    while (!over.IsGameOver())
        over.AppendMove(CMove(""));
    for (const uint32_t message : {uint32_t(KUJM_SET_STATE), uint32_t(KUJM_END_OF_GAME)})
    {
        m_board->SetInputEnabled(true);
        m_rack->SetEnabled(true);
        CHandlerRequest request;
        request.m_player = MakeRequest(message, 0, &over);
        game.m_handler->HandleMessage(message, request);
        EXPECT_FALSE(m_board->IsInputEnabled()) << message;
        EXPECT_FALSE(m_rack->IsEnabled()) << message;
    }
}

// The tutor's hints on the board: every step marks the rows and columns shown so far, a
// single square becomes the typing position, and the whole move clears both.
TEST_F(ProvisionalScoreTest, HintsMarkTheBoardUntilTheWholeMoveIsGiven)
{
    CHandlerHarness game("HintMarks");
    const CAttachedGame attached(*this, game);
    game.Start({"H:Ann", "C:Orvex"});
    ASSERT_TRUE(game.PumpUntil([&] { return game.HasRequest(REQUEST_GET_MOVE); }));
    std::string text;
    bool whole = false, marked = false;
    for (int32_t step = 0; step < kHintCount && !whole; ++step)
    {
        whole = game.m_handler->StepMoveSearchDisplay(&text);
        if (whole)
            break;
        const CHintDisplay& shown = game.m_handler->GetHintDisplay();
        const bool ranges = shown.m_firstA >= 0 || shown.m_firstB >= 0;
        const bool oneSquare = shown.m_direction >= 0 && shown.m_firstA >= 0 &&
                               shown.m_firstA == shown.m_lastA && shown.m_firstB >= 0 &&
                               shown.m_firstB == shown.m_lastB;
        if (oneSquare)
        {
            EXPECT_TRUE(m_board->IsWordCursorShown()) << "step " << step;
            EXPECT_EQ(m_board->GetTypingRow(), shown.m_firstA);
            EXPECT_EQ(m_board->GetTypingCol(), shown.m_firstB);
            EXPECT_EQ(m_board->GetTypingDirection(), shown.m_direction);
            continue;
        }
        if (!ranges)
            continue;
        const auto within = [](int32_t value, int32_t first, int32_t last)
        { return value >= (first < 0 ? 0 : first) && value <= (last < 0 ? 14 : last); };
        for (int32_t row = 0; row < kBoardCells; ++row)
            for (int32_t col = 0; col < kBoardCells; ++col)
                EXPECT_EQ(m_board->IsHighlighted(row, col),
                          within(row, shown.m_firstA, shown.m_lastA) &&
                              within(col, shown.m_firstB, shown.m_lastB))
                    << "step " << step << " cell " << row << "," << col;
        marked = true;
    }
    ASSERT_TRUE(whole);
    EXPECT_TRUE(marked) << "some hint narrowed the rows or columns";
    for (int32_t row = 0; row < kBoardCells; ++row)
        for (int32_t col = 0; col < kBoardCells; ++col)
            EXPECT_FALSE(m_board->IsHighlighted(row, col)) << row << "," << col;
    EXPECT_FALSE(m_board->IsWordCursorShown());

    // A candidate's typing cursor starts past the tiles of earlier turns at its start.
    ASSERT_GT(game.m_handler->ComputeCandidateMoves(0), 0);
    const CMove best = game.m_handler->GetCandidate(0);
    ASSERT_TRUE(best.IsPlacement());
    const int32_t row = best.m_across ? best.m_line : best.m_start;
    const int32_t col = best.m_across ? best.m_start : best.m_line;
    m_board->SetLetter(row, col, 'x', 2);
    m_board->SetTileState(row, col, 2);
    game.m_handler->ShowCandidateCursor(0);
    EXPECT_TRUE(m_board->IsWordCursorShown());
    EXPECT_EQ(m_board->GetTypingRow(), best.m_across ? row : row + 1);
    EXPECT_EQ(m_board->GetTypingCol(), best.m_across ? col + 1 : col);
    m_board->SetLetter(row, col, 0, -1);
    m_board->SetTileState(row, col, 0);
}

// In a two-letter round only the bottom row takes answers, and the board says so by taking
// them there from anywhere on it: a click on the star starts the typing on the bottom row,
// centred, and a tile carried to the star lands beside it instead of staying on the pointer.
TEST_F(ProvisionalScoreTest, ATwoLetterRoundTakesItsAnswersToTheBottomRow)
{
    CAttachedRound round(*this, "AnagramAnswerRow", 4);
    CHandlerHarness& game = round.m_game;
    CAbstractOrvexEventHandler* school = round.m_school.get();
    ASSERT_TRUE(
        game.PumpUntil([&] { return school->GetRequest(REQUEST_GET_MOVE).m_player != nullptr; }));
    m_board->SetInputEnabled(true);
    std::string rack = m_rack->SlotText();
    rack.erase(std::remove(rack.begin(), rack.end(), '.'), rack.end());
    ASSERT_GE(rack.size(), 2u);

    Click(7, 7);
    EXPECT_TRUE(m_board->IsWordCursorShown());
    EXPECT_EQ(m_board->GetTypingRow(), 14);
    EXPECT_EQ(m_board->GetTypingCol(), 6) << "a two-letter word centred under the star";
    Type(rack[0]);
    EXPECT_EQ(Cell(14, 6), std::string(1, rack[0]) + "0");

    m_rack->RemoveTile(rack[1]);
    m_cursor->SetHeldTile(rack[1]);
    Click(7, 7);
    EXPECT_EQ(m_cursor->GetHeldTile(), 0) << "nothing stays on the pointer";
    EXPECT_EQ(Cell(14, 7), std::string(1, rack[1]) + "0");
    Click(3, 3);
    EXPECT_EQ(m_board->GetTypingRow(), 14) << "the typing goes on after the word";
    EXPECT_EQ(m_board->GetTypingCol(), 8);
}

// An anagram exercise on the board (lesson 12: three letters hooked after a fixed word): each
// found word goes to its own row of the page of found words and stays there, and the fixed
// word lies centred on the bottom row, where the trainee's tiles are taken back after a play.
TEST_F(ProvisionalScoreTest, AnAnagramRoundLaysItsWordsOnThePageAndTheLessonWordBelow)
{
    const auto rowText = [&](int32_t row)
    {
        std::string text;
        for (int32_t col = 0; col < kBoardCells; ++col)
            text += Cell(row, col).empty() ? std::string("..") : Cell(row, col);
        return text;
    };
    CAttachedRound round(*this, "AnagramBoard", 12);
    CHandlerHarness& game = round.m_game;
    CAbstractOrvexEventHandler* school = round.m_school.get();
    std::vector<std::string> found;
    for (int32_t answer = 0; answer <= 3; ++answer)
    {
        ASSERT_TRUE(game.PumpUntil(
            [&] { return school->GetRequest(REQUEST_GET_MOVE).m_player != nullptr; }));
        ASSERT_EQ(m_surface.RulesGameType(), GAME_SCHOOL_HOOK);
        EXPECT_EQ(rowText(14), "............h2o2..............") << "after answer " << answer;
        for (size_t row = 0; row < found.size(); ++row)
        {
            std::string expected;
            for (char letter : found[row])
                expected += std::string(1, letter) + "2";
            expected.resize(2 * kBoardCells, '.');
            EXPECT_EQ(rowText(int32_t(row)), expected) << "word " << row;
        }
        if (answer == 3)
            break;
        ASSERT_GT(school->ComputeCandidateMoves(1), 0);
        school->ShowCandidateOnBoard(0);
        found.push_back(school->GetTurnPlay().m_letters);
        school->CommitHumanMove();
    }
    EXPECT_EQ(rowText(int32_t(found.size())), std::string(2 * kBoardCells, '.'));

    // The fixed word of the other lesson kinds, on the same rules: a prefix ends at column 5, a
    // suffix starts at column 9; letters that would fall off the board are left out.
    CGameRules* rules = game.m_handler->GetGameController()->GetReferee().GetRules();
    const struct
    {
        int32_t type;
        const char* prefix;
        const char* suffix;
        const char* row;
    } kinds[] = {
        {GAME_SCHOOL_PREFIX, "pre", "ing", "......p2r2e2.................."},
        {GAME_SCHOOL_SUFFIX, "pre", "ing", "..................i2n2g2......"},
        {GAME_SCHOOL_PREFIX, "abcdefgh", "", "c2d2e2f2g2h2.................."},
        {GAME_SCHOOL_SUFFIX, "", "abcdefgh", "..................a2b2c2d2e2f2"},
        {GAME_STANDARD, "pre", "ing", ".............................."},
    };
    for (const auto& kind : kinds)
    {
        m_board->Clear();
        rules->m_gameType = kind.type;
        m_board->ShowLessonWords(kind.prefix, kind.suffix);
        EXPECT_EQ(rowText(14), kind.row) << kind.type << " " << kind.prefix << kind.suffix;
    }
    rules->m_gameType = GAME_SCHOOL_HOOK;
}

} // namespace
