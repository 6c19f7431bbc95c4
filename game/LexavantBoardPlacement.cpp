// The board's input: the mouse over the cells and tiles traded with the cursor and the rack,
// the typing cursor and typed letters, and plays laid from the rack or taken back.

#include "core/CoreAnimation.h"
#include "core/DrawingPipeline.h"
#include "game/AbstractOrvexEventHandler.h"
#include "game/GameInterface.h"
#include "game/LexavantBoard.h"
#include "game/LexavantCursor.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlaySurface.h"
#include "game/Rack.h"
#include "guisys/GuiSysFieldEdit.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint8_t kBackspaceScan = 14;
// An anagram round's answers are laid on the bottom row.
constexpr int32_t kAnswerRow = 14;

// A blank on the board keeps the letter it stands for plus a flag, while the rack and the cursor
// know it only as '{'. A cell holding 'e' with the flag set gives '{', so the chosen letter is
// dropped when the tile leaves the board; without the flag it gives 'e'.
char TileOfCell(char letter, bool blank)
{
    return blank ? '{' : letter;
}
} // namespace

// Does nothing when the cursor is already in the wanted state, so callers may show or hide it
// without asking first.
void CLexavantBoard::ShowWordCursor(bool show)
{
    if ((m_wordCursorShown != 0) == show)
        return;
    // The board reads every frame's key, whoever has the focus: in a network game the chat
    // entry lets it go, or the letters would go into the chat too and Enter send them.
    const COrvexGameEventHandler* game = m_surface ? m_surface->m_gameHandler : nullptr;
    if (game && m_surface->CurrentScreen() == kGameScreenState &&
        game->GetGameType() == kGameTypeNetwork)
        EndTextEdit();
    m_wordCursorShown = show ? 1 : 0;
    if (show)
        DrawWordCursor();
    else
        EraseWordCursor();
}

// The cursor is hidden while the fields still hold the old position and shown again once they hold
// the new one, since neither drawing call is given a position. A hidden cursor stays hidden: a
// caller that wants typing to start must call ShowWordCursor(true) afterwards.
void CLexavantBoard::SetTypingPosition(int32_t row, int32_t col, int32_t direction)
{
    const bool shown = m_wordCursorShown != 0;
    if (shown)
        ShowWordCursor(false);
    m_typingRow = row;
    m_typingCol = col;
    m_typingDirection = direction;
    if (shown)
        ShowWordCursor(true);
}

// Finishes what HandleLeftRelease began when it laid a bare '{' and noted its cell in m_blankRow
// and m_blankCol. The flag makes GetPlay record the tile as a blank and makes TileOfCell hand it
// back as '{'. A negative position means no blank has been laid, and the letter is ignored.
void CLexavantBoard::TypeBlankLetter(char letter)
{
    if (m_blankRow < 0 || m_blankCol < 0)
        return;
    m_cells[m_blankRow][m_blankCol].isBlank = 1;
    SetLetter(m_blankRow, m_blankCol, letter, -1);
    UpdatePlayStatus();
}

// Callers must have checked that the cell holds a letter with tileState 0, that is, one laid this
// turn. The tile is read from the cell before the cell is cleared. The play status is left to the
// caller, so that many tiles can go back with a single update at the end.
void CLexavantBoard::GiveToRack(int32_t row, int32_t col)
{
    BoardCell& cell = m_cells[row][col];
    if (m_surface && m_surface->m_rack)
        m_surface->m_rack->AddTile(TileOfCell(cell.letter, cell.isBlank));
    cell.isBlank = 0;
    SetLetter(row, col, 0, -1);
}

void CLexavantBoard::TakeFromRack(char letter)
{
    if (m_surface && m_surface->m_rack)
        m_surface->m_rack->RemoveTile(letter);
}

// Takes away the highlight the hover added, but leaves a cell that was highlighted before the
// mouse came. A position of -1 means no cell is hovered, so a second call has no effect.
void CLexavantBoard::EndHover()
{
    if (m_hoverRow >= 0 && m_hoverCol >= 0 && !m_hoverWasHighlighted)
    {
        m_cells[m_hoverRow][m_hoverCol].highlighted = 0;
        DrawCell(m_hoverRow, m_hoverCol);
    }
    m_hoverRow = m_hoverCol = -1;
}

// Row and col are used only when over is true.
void CLexavantBoard::UpdateHover(bool over, int32_t row, int32_t col)
{
    if (!over)
    {
        EndHover();
        return;
    }
    // A mouse resting on one cell causes no redraw.
    if (row == m_hoverRow && col == m_hoverCol)
        return;
    // The old cell must be restored first, because m_hoverWasHighlighted still describes that cell
    // and is overwritten below.
    EndHover();
    m_hoverRow = row;
    m_hoverCol = col;
    m_hoverWasHighlighted = m_cells[row][col].highlighted ? 1 : 0;
    m_cells[row][col].highlighted = 1;
    DrawCell(row, col);
}

// Over a tile laid this turn the press sends it back to the rack; over an empty cell or a fixed
// tile it puts the typing cursor away.
void CLexavantBoard::HandleRightPress(int32_t row, int32_t col)
{
    BoardCell& cell = m_cells[row][col];
    const char held = m_surface && m_surface->m_cursor ? m_surface->m_cursor->GetHeldTile() : 0;
    if (cell.letter && cell.tileState == 0)
    {
        // With a tile on the cursor, a press over a new tile changes nothing.
        if (held)
            return;
        GiveToRack(row, col);
        UpdatePlayStatus();
        m_surface->PlaySound("PickupTileFromBoard");
        return;
    }
    ShowWordCursor(false);
}

// The cell and the cursor's load decide the outcome: turn or close the typing cursor, start
// typing, lay the held tile, pick one up, or swap the two. A fixed tile is left alone and the held
// tile stays on the cursor.
void CLexavantBoard::HandleLeftRelease(int32_t row, int32_t col)
{
    CLexavantCursor* cursor = m_surface ? m_surface->m_cursor : nullptr;
    const char held = cursor ? cursor->GetHeldTile() : 0;
    BoardCell& cell = m_cells[row][col];
    // Repeated clicks on the same empty cell go round three states: across (direction 1), down
    // (0), then hidden, after which the next click starts across again.
    if (m_wordCursorShown && row == m_typingRow && col == m_typingCol)
    {
        if (m_typingDirection == 1)
            SetTypingPosition(row, col, 0);
        else
            ShowWordCursor(false);
        m_surface->PlaySound("NormalButton");
        return;
    }
    if (m_wordCursorShown)
        ShowWordCursor(false);
    if (!cell.letter)
    {
        if (!held)
        {
            SetTypingPosition(row, col, 1);
            ShowWordCursor(true);
            m_surface->PlaySound("NormalButton");
        }
        else if (held == '{')
        {
            // The cell is remembered because the letter arrives later, through TypeBlankLetter.
            // Until then the cell holds '{', which FindNewTiles refuses, so the unfinished blank
            // cannot be played.
            m_blankRow = row;
            m_blankCol = col;
            cell.isBlank = 0;
            SetLetter(row, col, '{', -1);
            cursor->SetHeldTile(0);
            if (m_surface->m_openBlankChooser)
                m_surface->m_openBlankChooser();
            DrawCell(row, col);
        }
        else
        {
            cell.isBlank = 0;
            SetLetter(row, col, held, -1);
            cursor->SetHeldTile(0);
            m_surface->PlaySound("PlaceTileOnBoard");
        }
        UpdatePlayStatus();
        return;
    }
    if (cell.tileState == 0)
    {
        // Read before the cell is overwritten, as this is the tile that has to go to the rack or
        // the cursor.
        const char old = TileOfCell(cell.letter, cell.isBlank);
        if (held == '{')
        {
            m_blankRow = row;
            m_blankCol = col;
            cell.isBlank = 0;
            SetLetter(row, col, '{', -1);
            cursor->SetHeldTile(0);
            // The replaced tile goes to the rack, not onto the cursor, so the cursor is empty
            // while the letter is being chosen.
            if (m_surface->m_rack)
                m_surface->m_rack->AddTile(old);
            if (m_surface->m_openBlankChooser)
                m_surface->m_openBlankChooser();
        }
        else
        {
            // One path both swaps and picks up. With 'a' held over an 'e', the cell becomes 'a'
            // and the cursor takes 'e'; with nothing held, held is 0, so SetLetter empties the
            // cell and the cursor takes 'e'.
            cell.isBlank = 0;
            SetLetter(row, col, held, -1);
            if (cursor)
                cursor->SetHeldTile(old);
        }
        m_surface->PlaySound("PickupTileFromBoard");
    }
    UpdatePlayStatus();
}

// Gives the first free answer square for a click that HitCell accepts, in mini-game mode 1 only.
// The click's own row and column are not used: the square depends on what already lies in the
// answer row. When it returns false, *col is untouched.
bool CLexavantBoard::AnswerSquareFor(int32_t x, int32_t y, int32_t* col) const
{
    CAbstractOrvexEventHandler* handler = m_surface ? m_surface->ActiveHandler() : nullptr;
    int32_t row = -1, hitCol = -1;
    if (!handler || handler->GetMiniGameMode() != 1 || !HitCell(x, y, &row, &hitCol))
        return false;
    const int32_t type = m_surface->RulesGameType();
    // In these game types a square qualifies only beside a preset tile, one with tileState 2, and
    // the search starts at column 0.
    const bool pattern = type == 4 || type == 5 || type == 6;
    const auto nextToPattern = [this](int32_t c)
    {
        const auto preset = [this](int32_t at)
        { return at >= 0 && at < kBoardCells && m_cells[kAnswerRow][at].tileState == 2; };
        return preset(c - 1) || preset(c + 1);
    };
    // Answers are counted in the row's first 14 columns.
    const int32_t from =
        pattern ? 0 : std::max(0, (kBoardCells - handler->GetTargetWordLength()) / 2);
    for (int32_t c = from; c < kBoardCells - 1; ++c)
        if (!m_cells[kAnswerRow][c].letter && TrainingFilter(kAnswerRow, c) &&
            (!pattern || nextToPattern(c)))
        {
            *col = c;
            return true;
        }
    return false;
}

// A tile carried there lands on the square; without one the typing starts there.
void CLexavantBoard::ReleaseOnAnswerRow(int32_t col)
{
    const CLexavantCursor* cursor = m_surface->m_cursor;
    if (cursor && cursor->GetHeldTile())
    {
        // Hidden first, because HandleLeftRelease would take a release on the typing cursor's own
        // cell as a click that turns or closes the cursor, and the tile would not be laid.
        ShowWordCursor(false);
        HandleLeftRelease(kAnswerRow, col);
        return;
    }
    SetTypingPosition(kAnswerRow, col, 1);
    ShowWordCursor(true);
    m_surface->PlaySound("NormalButton");
}

// Runs one frame: mouse buttons, then hover, then typing, then animations. Disabling the input
// stops the mouse part only; a typing cursor already shown still takes keys.
void CLexavantBoard::Update()
{
    if (!m_surface)
        return;
    const CPlaySurface::CInput input =
        m_surface->m_input ? m_surface->m_input() : CPlaySurface::CInput();
    int32_t row = -1, col = -1;
    const bool over = PointToCell(input.x, input.y, &row, &col);
    // Drops one whole frame, typing and animations included, and then clears itself.
    if (m_skipInputOnce)
    {
        m_skipInputOnce = 0;
        return;
    }
    if (m_inputEnabled)
    {
        if (input.rightDown && over)
            HandleRightPress(row, col);
        bool hover = true;
        int32_t answerCol = -1;
        if (input.leftUp)
        {
            // A board cell has priority over the answer row. A release on neither puts the typing
            // cursor away and ends the hover.
            if (over)
                HandleLeftRelease(row, col);
            else if (AnswerSquareFor(input.x, input.y, &answerCol))
                ReleaseOnAnswerRow(answerCol);
            else
            {
                ShowWordCursor(false);
                EndHover();
                hover = false;
            }
        }
        if (hover)
            UpdateHover(over, row, col);
    }
    UpdateTyping();
    UpdateAnimations();
}

void CLexavantBoard::UpdateAnimations()
{
    const uint32_t now = m_surface->Now();
    // The frames that are due are erased for the whole list before the first Update call, so in
    // these two passes no erase comes after a neighbour's update.
    for (auto& animation : m_animations)
        if (animation->IsActive() && int32_t(now) >= animation->GetNextTime())
            animation->EraseFrame();
    for (auto& animation : m_animations)
        animation->Update(int32_t(now), 0);
    if (!m_animationsOn)
        return;
    // Removing an entry also destroys the animation, as the list owns it; its last frame is erased
    // just before.
    std::erase_if(m_animations,
                  [](const std::unique_ptr<CCoreAnimation>& animation)
                  {
                      if (animation->IsActive())
                          return false;
                      animation->EraseFrame();
                      return true;
                  });
    // Tested after the removal above, so the layer is switched on in the same frame in which the
    // last opening animation goes. Clearing the flag makes this happen once per opening.
    if (m_openingFlag && m_animations.empty())
    {
        m_openingFlag = false;
        if (m_surface->m_pipeline && m_animationLayer >= 0)
            m_surface->m_pipeline->SetLayerActive(uint32_t(m_animationLayer), 1);
    }
}

// Lays at most one typed letter per frame and moves the cursor on to the next free cell.
void CLexavantBoard::UpdateTyping()
{
    if (!m_wordCursorShown || !m_surface || m_typingRow < 0)
        return;
    const CPlaySurface::CInput input =
        m_surface->m_input ? m_surface->m_input() : CPlaySurface::CInput();
    char c = char(input.character);
    if (c >= 'A' && c <= 'Z')
        c = char(c - 'A' + 'a');
    if (input.scanCode == kBackspaceScan)
    {
        TypeBackspace();
        UpdatePlayStatus();
    }
    if (!c || !m_wordCursorShown)
        return;
    CRack* rack = m_surface->m_rack;
    BoardCell& cell = m_cells[m_typingRow][m_typingCol];
    // The real letter is used up before a blank. With 'e' and '{' in the rack, typing 'e' takes
    // the 'e'; typing 'q' takes the '{' and flags the cell as a blank showing 'q'.
    if (rack && rack->Contains(c))
    {
        rack->RemoveTile(c);
        SetLetter(m_typingRow, m_typingCol, c, -1);
        m_surface->PlaySound("TypingOnBoard");
    }
    else if (rack && c >= 'a' && c <= 'z' && rack->Contains('{'))
    {
        m_surface->PlaySound("TypingOnBoard");
        rack->RemoveTile('{');
        cell.isBlank = 1;
        SetLetter(m_typingRow, m_typingCol, c, -1);
    }
    else
    {
        UpdatePlayStatus();
        return;
    }
    // Hidden before the position changes, then moved past letters already lying there. Typing
    // across at column 7 with a letter at column 8 moves the cursor to column 9. If the line is
    // full up to the edge, the cursor stays hidden and typing ends.
    ShowWordCursor(false);
    const int32_t dr = m_typingDirection == 1 ? 0 : 1, dc = m_typingDirection == 1 ? 1 : 0;
    int32_t row = m_typingRow, col = m_typingCol;
    while (row < kBoardCells && col < kBoardCells && m_cells[row][col].letter)
    {
        row += dr;
        col += dc;
    }
    if (row < kBoardCells && col < kBoardCells)
    {
        m_typingRow = row;
        m_typingCol = col;
        ShowWordCursor(true);
    }
    UpdatePlayStatus();
}

// Walks back from the cell before the cursor, stepping over fixed tiles, to the nearest tile laid
// this turn. With the cursor at column 9, a fixed tile at 8 and a new one at 7, the new tile goes
// to the rack and the cursor moves to 7. An empty cell or the edge ends the walk with nothing
// changed.
void CLexavantBoard::TypeBackspace()
{
    const int32_t dr = m_typingDirection == 1 ? 0 : 1, dc = m_typingDirection == 1 ? 1 : 0;
    int32_t row = m_typingRow - dr, col = m_typingCol - dc;
    while (row >= 0 && col >= 0)
    {
        BoardCell& cell = m_cells[row][col];
        if (!cell.letter)
            return;
        if (cell.tileState == 0)
        {
            GiveToRack(row, col);
            ShowWordCursor(false);
            m_typingRow = row;
            m_typingCol = col;
            ShowWordCursor(true);
            if (m_typingDirection == 1)
                m_surface->PlaySound("PickupTileFromBoard");
            return;
        }
        row -= dr;
        col -= dc;
    }
}

void CLexavantBoard::PlacePlayFromRack(const UIPlayRecord* record)
{
    const bool across = record->m_direction == 1;
    // The length is bounded by the array, so a record that fills it without a closing zero is not
    // read past its end.
    const int32_t length = int32_t(strnlen(record->m_letters, sizeof record->m_letters));
    for (int32_t i = 0; i < length; ++i)
    {
        const int32_t row = record->m_row + (across ? 0 : i);
        const int32_t col = record->m_column + (across ? i : 0);
        if (row < 0 || col < 0 || row >= kBoardCells || col >= kBoardCells)
            break;
        BoardCell& cell = m_cells[row][col];
        // The record spells the whole word, including letters already fixed on the board; those
        // take no tile from the rack, but still count in i.
        if (cell.letter && cell.tileState != 0)
            continue;
        // Blank positions are indexes into the word, not the board. For a word across from column
        // 5 with m_blank1 = 2, the cell at column 7 takes '{' from the rack and shows the word's
        // third letter. The value -1 matches no index.
        const bool blank = i == record->m_blank1 || i == record->m_blank2;
        cell.isBlank = blank ? 1 : 0;
        TakeFromRack(blank ? '{' : record->m_letters[i]);
        SetLetter(row, col, record->m_letters[i], -1);
    }
    UpdatePlayStatus();
}

void CLexavantBoard::ReturnNewTilesToRack()
{
    for (int32_t row = 0; row < kBoardCells; ++row)
        for (int32_t col = 0; col < kBoardCells; ++col)
            if (m_cells[row][col].letter && m_cells[row][col].tileState == 0)
                GiveToRack(row, col);
    UpdatePlayStatus();
}
