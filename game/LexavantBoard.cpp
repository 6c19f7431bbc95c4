/*
 * Keeps the 15 by 15 board: letters, tile states, marks and pictures for each cell, and the
 * geometry that turns a screen point into a cell. Load reads the pictures and geometry for the
 * stored board type; changes to a cell then rebuild its tile picture if needed and redraw that
 * cell. Flat boards are hit-tested as a plain grid, upright ones as a shape whose width changes
 * with height. The file also answers which premium type a square has and how many tiles are still
 * unseen.
 */
#include "game/LexavantBoard.h"

#include "core/CoreAnimation.h"
#include "core/CoreDebug.h"
#include "core/CoreGraphic.h"
#include "core/DrawingPipeline.h"
#include "game/AbstractOrvexEventHandler.h"
#include "game/Background.h"
#include "game/OrvexHandlerContext.h"
#include "game/PlaySurface.h"
#include "game/PlaySurfaceFiles.h"
#include "game/TileSet.h"
#include "wordgame/GameRules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// RegistryKey returns a reference, so the empty fallback must be an object that outlives the call.
const std::string kNoKey;
// Tiles in a full set: indexes 0 to 25 are the letters a to z and 26 is the blank. The counts add
// up to 100.
constexpr int32_t kFullDistribution[27] = {9, 2, 2, 4, 12, 2, 3, 2, 9, 1, 1, 4, 2, 6,
                                           8, 2, 1, 6, 4,  6, 4, 2, 2, 1, 2, 1, 2};

struct CSquareList
{
    int32_t type;
    std::vector<std::pair<int32_t, int32_t>> cells;
};

// Cells are pairs of row and column, counted from 0. No cell appears in two lists, so the order of
// the lists does not affect the lookup; a cell in none of them has type 0.
const CSquareList kPremiumSquares[] = {
    {5, {{0, 0}, {0, 7}, {0, 14}, {7, 0}, {7, 14}, {14, 0}, {14, 7}, {14, 14}}},
    {4,
     {{1, 1},
      {2, 2},
      {3, 3},
      {4, 4},
      {10, 10},
      {11, 11},
      {12, 12},
      {13, 13},
      {13, 1},
      {12, 2},
      {11, 3},
      {10, 4},
      {4, 10},
      {3, 11},
      {2, 12},
      {1, 13}}},
    {2,
     {{1, 5},
      {1, 9},
      {5, 1},
      {5, 5},
      {5, 9},
      {5, 13},
      {9, 1},
      {9, 5},
      {9, 9},
      {9, 13},
      {13, 5},
      {13, 9}}},
    {1, {{0, 3},  {0, 11}, {2, 6},  {2, 8},   {3, 0},  {3, 7},  {3, 14}, {6, 2},
         {6, 6},  {6, 8},  {6, 12}, {7, 3},   {7, 11}, {8, 2},  {8, 6},  {8, 8},
         {8, 12}, {11, 0}, {11, 7}, {11, 14}, {12, 6}, {12, 8}, {14, 3}, {14, 11}}},
    {3, {{7, 7}}},
};
} // namespace

int32_t GetPremiumSquareType(int32_t row, int32_t col)
{
    for (const CSquareList& list : kPremiumSquares)
        for (const auto& cell : list.cells)
            if (cell.first == row && cell.second == col)
                return list.type;
    return 0;
}

// Starts from the full set and takes off one tile for each occupied cell: a single 'e' on an empty
// board lowers index 4 from 12 to 11. The tiles on a rack are not subtracted. The result is a
// static array that the next call overwrites, so a caller that needs it longer must copy it.
const uint16_t* GetUnseenTileCounts(const CLexavantBoard& board)
{
    static uint16_t counts[27];
    for (int32_t i = 0; i < 27; ++i)
        counts[i] = uint16_t(kFullDistribution[i]);
    for (int32_t row = 0; row < kBoardCells; ++row)
        for (int32_t col = 0; col < kBoardCells; ++col)
        {
            const char letter = board.GetLetter(row, col);
            if (!letter)
                continue;
            // A blank counts as a blank whatever letter it shows. Other characters outside a to z
            // are ignored, and a count stops at 0, so more copies than the set holds cannot wrap
            // it round to 65535.
            const int32_t index = board.IsBlank(row, col) || letter == '{' ? 26 : letter - 'a';
            if (index >= 0 && index < 27 && counts[index] > 0)
                --counts[index];
        }
    return counts;
}

CLexavantBoard::CLexavantBoard(const CPlaySurface* surface, int32_t boardLayer, CTileSet* tileSet)
    : m_surface(surface), m_boardLayer(boardLayer), m_tileSet(tileSet)
{
    Load();
}

CLexavantBoard::~CLexavantBoard()
{
    Unload();
}

const std::string& CLexavantBoard::RegistryKey() const
{
    return m_surface && m_surface->m_handlers ? m_surface->m_handlers->m_registryKeyPath : kNoKey;
}

// The pictures come first because LoadBoardGraphics settles m_boardType, which the later steps
// rely on. The animation option is applied last, once the effects are loaded. Input stays off.
void CLexavantBoard::Load()
{
    LoadBoardGraphics("Board.gra");
    LoadBoardGeometry();
    LoadBoardEffects();
    ResolveBoardEffects();
    Redraw();
    m_inputEnabled = 0;
    SetBoardAnimations(ReadOptionBool(RegistryKey(), "BoardAnimations", true));
}

void CLexavantBoard::Unload()
{
    // The option stays as the user chose it: only the layer and the frames go.
    if (m_animationLayer >= 0 && m_surface && m_surface->m_pipeline)
        m_surface->m_pipeline->DestroyLayer(uint32_t(m_animationLayer));
    // A layer number of -1 means there is none, so a second Unload, such as the one in the
    // destructor, does not destroy the layer twice.
    m_animationLayer = -1;
    FreeEffectFrames();
    m_boardPicture.reset();
    m_wordCursorAcross.reset();
    m_wordCursorDown.reset();
    for (auto& line : m_cells)
        for (BoardCell& cell : line)
        {
            cell.highlightPicture.reset();
            cell.tilePicture.reset();
        }
    m_effects.clear();
}

bool CLexavantBoard::LoadBoardGraphics(const char* fileName)
{
    CPictureFile boards;
    if (!boards.Open(fileName))
        return false;
    const uint32_t stored = ReadOptionDword(RegistryKey(), "BoardType", 0);
    // The stored number is checked against the file: 7 with only 4 boards falls back to board 0.
    // The comparison is unsigned, so a huge stored value fails it as well.
    m_boardType = stored < uint32_t(boards.Count()) ? int32_t(stored) : 0;
    m_boardPicture = boards.Load(m_boardType);
    if (!m_boardPicture)
        return false;
    if (!LoadHighlights())
        return false;
    CPictureFile cursor;
    if (!cursor.Open((std::string("WordCursor_") + fileName).c_str()))
        return false;
    // Picture 1 of "WordCursor_Board.gra" is the cursor for words across and picture 0 the one for
    // words down.
    m_wordCursorAcross = cursor.Load(1);
    m_wordCursorDown = cursor.Load(0);
    return m_wordCursorAcross && m_wordCursorDown;
}

bool CLexavantBoard::LoadHighlights()
{
    CPictureFile highlights;
    if (!highlights.Open(IsUpright() ? "Highlight_Board_Upright.gra" : "Highlight_Board.gra"))
        return false;
    std::vector<std::unique_ptr<CCoreGraphic>> pictures = highlights.LoadAll(225);
    // The pictures lie row by row: number 37 goes to row 37 / 15 = 2, column 37 % 15 = 7. If the
    // file holds fewer, the remaining cells get none, and CellRect returns an empty rectangle for
    // them.
    for (int32_t i = 0; i < 225; ++i)
        m_cells[i / 15][i % 15].highlightPicture =
            size_t(i) < pictures.size() ? std::move(pictures[size_t(i)]) : nullptr;
    return pictures.size() == 225;
}

// Takes at least 18 points: four corners in the order top left, top right, bottom left, bottom
// right, then the 14 lines between the rows. If the file is missing or short, the previous
// geometry is left unchanged.
void CLexavantBoard::LoadBoardGeometry()
{
    CCoreResourceFile file;
    std::vector<std::pair<int32_t, int32_t>> points;
    if (!OpenGraphicsFile(&file, IsUpright() ? "TP_Upright.gra" : "TP.gra") ||
        !ReadGraphicPositions(&file, &points) || points.size() < 18)
    {
        CoreDebugPrint2("the board's geometry file is missing or short",
                        "CLexavantBoard::LoadBoardGeometry");
        return;
    }
    for (int32_t i = 0; i < 4; ++i)
    {
        m_cornerX[i] = points[size_t(i)].first;
        m_cornerY[i] = points[size_t(i)].second;
    }
    // The row lines are the top edge, the 14 inner lines and the bottom edge, 16 in all, so row r
    // lies between lines r and r + 1.
    m_rowLines[0] = m_cornerY[1];
    for (int32_t i = 0; i < 14; ++i)
        m_rowLines[i + 1] = points[size_t(4 + i)].second;
    m_rowLines[15] = m_cornerY[3];
    // Half the board's width, measured from the centre line to the right side, grows in a straight
    // line with y. With the bottom from x 100 to 700 at y 500 and the top right corner at x 500, y
    // 100, the centre is 400, the halves are 300 and 100, the slope is 400 / 200 = 2 and the
    // intercept is 500 - 2 * 300 = -100.
    const int32_t centre = (m_cornerX[2] + m_cornerX[3]) / 2;
    const int32_t halfBottom = m_cornerX[3] - centre;
    const int32_t halfTop = m_cornerX[1] - centre;
    m_centre = centre;
    m_halfBottom = halfBottom;
    m_halfTop = halfTop;
    // Degenerate upright geometry (parallel sides) leaves the slope 0: no cell is hit.
    m_slope = halfBottom != halfTop ? double((m_cornerY[3] - m_cornerY[1]) / (halfBottom - halfTop))
                                    : 0.0;
    m_intercept = m_cornerY[3] - m_slope * halfBottom;
    m_columnWidth = double((m_cornerX[3] - m_cornerX[2]) / 15);
}

bool CLexavantBoard::PointToCell(int32_t x, int32_t y, int32_t* row, int32_t* col) const
{
    const bool hit = HitCell(x, y, row, col);
    // The filter runs only after a hit, because HitCell can return false without having set the
    // row and column.
    return hit && TrainingFilter(*row, *col);
}

// Finds the cell under a point without regard to training rules. For a point outside the board it
// returns false but usually still gives the nearest edge cell; the early returns for unusable
// geometry may leave row or column unset.
bool CLexavantBoard::HitCell(int32_t x, int32_t y, int32_t* row, int32_t* col) const
{
    bool hit = true;
    if (!IsUpright())
    {
        const int32_t height = m_cornerY[2] - m_cornerY[0];
        const int32_t width = m_cornerX[1] - m_cornerX[0];
        if (height <= 0 || width <= 0)
            return false;
        // A point left of or above the board is no cell (truncation would make it row 0).
        const int32_t dy = y - m_cornerY[0], dx = x - m_cornerX[0];
        // On a board 450 wide, a point 100 from the left edge gives 100 * 15 / 450 = 3, the fourth
        // column.
        int32_t r = dy * 15 / height, c = dx * 15 / width;
        if (dy < 0 || r > 14)
            hit = false;
        if (dx < 0 || c > 14)
            hit = false;
        *row = std::clamp(r, 0, 14);
        *col = std::clamp(c, 0, 14);
    }
    else
    {
        if (m_slope == 0.0 || m_columnWidth <= 0.0)
            return false;
        if (y < m_rowLines[0])
        {
            *row = 0;
            hit = false;
        }
        else if (y > m_rowLines[15])
        {
            *row = 14;
            hit = false;
        }
        else
        {
            // Counts the inner lines at or above the point, so a point exactly on a line belongs
            // to the row below it.
            int32_t r = 0;
            for (int32_t i = 1; i <= 14; ++i)
                r += m_rowLines[i] <= y ? 1 : 0;
            *row = r;
        }
        // This is half the board's width at the height of the point, the line from
        // LoadBoardGeometry solved for the width. In the example there, y 300 gives (300 + 100) /
        // 2 = 200.
        const double e = std::fabs((y - m_intercept) / m_slope);
        if (e == 0.0)
            return false;
        // Stretches the distance from the centre to the scale of the bottom edge, where the
        // columns have equal, known widths. With the same numbers, x 500 becomes 100 * (300 / 200)
        // + 400 - 100 = 450, and 450 / 40 is column 11.
        const double X = (x - m_centre) * (m_halfBottom / e) + m_centre - m_cornerX[2];
        if (X < 0)
        {
            *col = 0;
            hit = false;
        }
        else
        {
            const int32_t c = int32_t(X / m_columnWidth);
            *col = std::clamp(c, 0, 14);
            if (c > 14)
                hit = false;
        }
    }
    return hit;
}

// Lets every cell through unless the active handler is in mini-game mode 1. In that mode only the
// bottom row counts, and game types 4 and 5 also ask for a letter of tile state 2 elsewhere in
// that row.
bool CLexavantBoard::TrainingFilter(int32_t row, int32_t col) const
{
    CAbstractOrvexEventHandler* handler = m_surface ? m_surface->ActiveHandler() : nullptr;
    if (!handler || handler->GetMiniGameMode() != 1)
        return true;
    if (row != 14)
        return false;
    const int32_t type = m_surface->RulesGameType();
    if (type == 4 || type == 5)
    {
        // Type 4 looks to the left of the cell and type 5 to the right: for column 5 that is
        // columns 0 to 4 or 6 to 14. At column 0 type 4 has nothing to search and refuses the
        // cell.
        const int32_t from = type == 4 ? 0 : col + 1, to = type == 4 ? col : kBoardCells;
        for (int32_t c = from; c < to; ++c)
            if (m_cells[14][c].letter && m_cells[14][c].tileState == 2)
                return true;
        return false;
    }
    return true;
}

// The position and size come from the header of the cell's highlight picture, so the rectangle is
// right for both board shapes without calculation.
CCoreRect CLexavantBoard::CellRect(int32_t row, int32_t col) const
{
    CCoreRect rect{0, 0, 0, 0};
    if (CCoreGraphic* picture = m_cells[row][col].highlightPicture.get())
    {
        const CCoreGraphicHeader& header = picture->GetHeader();
        CoreSetRect(&rect, header.x, header.y, header.x + header.width, header.y + header.height);
    }
    return rect;
}

// Only builds the picture from the cell's present letter, state and blank flag; drawing is left to
// the caller. A cell without a letter ends up with no picture.
void CLexavantBoard::MakeTilePicture(int32_t row, int32_t col)
{
    BoardCell& cell = m_cells[row][col];
    cell.tilePicture.reset();
    if (cell.letter && m_tileSet)
        cell.tilePicture = m_tileSet->MakeTileGraphic(cell.tileState != 0, cell.isBlank != 0,
                                                      cell.letter, row, col);
}

// Does nothing when the letter is already there, even if the state differs; SetTileState is the
// way to change that. A state of -1 keeps the present one. The blank flag is not set here, so it
// must be right beforehand for the picture to show it.
void CLexavantBoard::SetLetter(int32_t row, int32_t col, char letter, int32_t state)
{
    BoardCell& cell = m_cells[row][col];
    if (cell.letter == letter)
        return;
    cell.letter = letter;
    cell.tilePicture.reset();
    if (letter)
    {
        if (state != -1)
            cell.tileState = state;
        MakeTilePicture(row, col);
    }
    DrawCell(row, col);
}

void CLexavantBoard::SetTileState(int32_t row, int32_t col, int32_t state)
{
    BoardCell& cell = m_cells[row][col];
    if (cell.tileState == state)
        return;
    const int32_t before = cell.tileState;
    cell.tileState = state;
    // The picture depends only on whether the state is zero, so leaving state 0 needs a new one,
    // while a change from 1 to 2 keeps the old one.
    if (cell.tilePicture && before == 0 && (state == 1 || state == 2))
    {
        MakeTilePicture(row, col);
        DrawCell(row, col);
    }
    else if (!cell.tilePicture && cell.letter)
    {
        MakeTilePicture(row, col);
        DrawCell(row, col);
    }
}

void CLexavantBoard::Clear()
{
    for (auto& line : m_cells)
        for (BoardCell& cell : line)
        {
            cell.letter = 0;
            cell.highlighted = 0;
            cell.tileState = 0;
            cell.isBlank = 0;
            cell.tilePicture.reset();
        }
    m_hoverRow = m_hoverCol = -1;
    // Must follow the reset of the tile states, from which the flags are worked out. Afterwards
    // only the centre cell is flagged.
    UpdateNeighbourFlags();
    StopAnimations();
    Redraw();
    // The effects are drawn on a layer of their own, which redrawing the board does not clear.
    if (m_animationsOn && m_surface && m_surface->m_pipeline && m_animationLayer >= 0)
        m_surface->m_pipeline->EraseRect(uint32_t(m_animationLayer), nullptr, nullptr);
}

void CLexavantBoard::MarkCells(const CCellRange& cells)
{
    // Ranges running over the edge are cut to the board: rows -2 to 3 become 0 to 3. A range whose
    // bottom lies above its top marks nothing.
    const int32_t top = std::clamp(cells.topRow, 0, 14);
    const int32_t left = std::clamp(cells.leftCol, 0, 14);
    const int32_t bottom = std::clamp(cells.bottomRow, 0, 14);
    const int32_t right = std::clamp(cells.rightCol, 0, 14);
    for (int32_t row = top; row <= bottom; ++row)
        for (int32_t col = left; col <= right; ++col)
            if (!m_cells[row][col].highlighted)
            {
                m_cells[row][col].highlighted = 1;
                DrawCell(row, col);
            }
}

void CLexavantBoard::ClearMarks()
{
    for (int32_t row = 0; row < kBoardCells; ++row)
        for (int32_t col = 0; col < kBoardCells; ++col)
            if (m_cells[row][col].highlighted)
            {
                m_cells[row][col].highlighted = 0;
                DrawCell(row, col);
            }
}

// Flags the cells that touch a tile above, below, left or right, going by tile state and not by
// letter. Diagonal cells do not count, and an occupied cell can be flagged too.
void CLexavantBoard::UpdateNeighbourFlags()
{
    const auto holds = [this](int32_t row, int32_t col)
    {
        return row >= 0 && row < kBoardCells && col >= 0 && col < kBoardCells &&
               m_cells[row][col].tileState != 0;
    };
    for (int32_t row = 0; row < kBoardCells; ++row)
        for (int32_t col = 0; col < kBoardCells; ++col)
            m_cells[row][col].nextToTile = holds(row - 1, col) || holds(row, col - 1) ||
                                                   holds(row + 1, col) || holds(row, col + 1)
                                               ? 1
                                               : 0;
    // The centre follows its own rule, so that the first word has a place to start: it is flagged
    // while empty and never once it holds a letter, whatever lies beside it.
    m_cells[7][7].nextToTile = m_cells[7][7].letter ? 0 : 1;
}

// Remakes the pictures of all tiles on the board and then redraws once, instead of drawing cell by
// cell.
void CLexavantBoard::RebuildTileGraphics()
{
    for (int32_t row = 0; row < kBoardCells; ++row)
        for (int32_t col = 0; col < kBoardCells; ++col)
            if (m_cells[row][col].letter)
                MakeTilePicture(row, col);
    Redraw();
}

void CLexavantBoard::SetBoardType(int32_t type, bool redrawBackground)
{
    CPictureFile boards;
    const bool opened = boards.Open("Board.gra");
    const int32_t count = opened ? boards.Count() : 0;
    const int32_t used = type >= 0 && type < count ? type : 0;
    WriteOptionDword(RegistryKey(), "BoardType", uint32_t(used));
    // Compared before m_boardType is overwritten. Going from board 2 to 4 keeps the highlights and
    // geometry; going from 2 to 3 loads both again, since the two shapes use different files.
    const bool parityChanged = (used & 1) != (m_boardType & 1);
    m_boardType = used;
    if (opened)
        m_boardPicture = boards.Load(used);
    if (parityChanged)
    {
        LoadHighlights();
        LoadBoardGeometry();
    }
    // Setting the background to its own index applies it again. This comes before the redraw
    // because background and board were created on the same layer.
    if (redrawBackground && m_surface && m_surface->m_background)
        m_surface->m_background->SetBackground(m_surface->m_background->GetIndex());
    Redraw();
}
