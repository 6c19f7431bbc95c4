/*
 * Paints the board into its pipeline layer and shows or hides that layer. A full repaint lays the
 * board picture, then the highlights, the tiles, the typing cursor and last the running
 * animations, so that later pictures cover earlier ones. One cell or the cursor is repaired by
 * putting back its piece of the board picture and painting the cells around it again. Everything
 * is read from the shared cells, typing position and cursor flag at the moment of the call.
 */
#include "core/CoreAnimation.h"
#include "core/CoreGraphic.h"
#include "core/DrawingPipeline.h"
#include "game/LexavantBoard.h"
#include "game/PlaySurface.h"

#include <algorithm>

namespace
{
// The board and highlight pictures carry their place in their header, so no cell geometry is
// needed. A null graphic draws nothing, which lets callers pass pictures that may be absent.
void DrawAtOwnPlace(CDrawingPipeline* pipeline, uint32_t layer, CCoreGraphic* graphic,
                    const CCoreRect* clip)
{
    if (graphic)
        pipeline->DrawGraphicTransparent(layer, graphic, graphic->GetHeader().x,
                                         graphic->GetHeader().y, clip);
}

// The picture centred on the rectangle.
void DrawCentred(CDrawingPipeline* pipeline, uint32_t layer, CCoreGraphic* graphic,
                 const CCoreRect& rect, const CCoreRect* clip)
{
    if (!graphic)
        return;
    // Each half is rounded down on its own: a cell from 100 to 140 and a picture 31 wide give 100
    // + 20 - 15 = 105. WordCursorRect repeats this sum, and the two must agree or erasing misses a
    // strip of the cursor.
    const int32_t x = rect.left + (rect.right - rect.left) / 2 - graphic->GetHeader().width / 2;
    const int32_t y = rect.top + (rect.bottom - rect.top) / 2 - graphic->GetHeader().height / 2;
    pipeline->DrawGraphicTransparent(layer, graphic, x, y, clip);
}

// A flat tile picture's position is its place inside the cell, so that one stored picture serves
// every cell of the same light.
void DrawInCell(CDrawingPipeline* pipeline, uint32_t layer, CCoreGraphic* graphic,
                const CCoreRect& rect, const CCoreRect* clip)
{
    pipeline->DrawGraphicTransparent(layer, graphic, rect.left + graphic->GetHeader().x,
                                     rect.top + graphic->GetHeader().y, clip);
}
} // namespace

void CLexavantBoard::SetVisible(bool visible)
{
    if ((m_visible != 0) == visible)
        return;
    // The flag is kept even without a pipeline, so the test above compares with the last request.
    m_visible = visible ? 1 : 0;
    CDrawingPipeline* pipeline = m_surface ? m_surface->m_pipeline : nullptr;
    if (!pipeline)
        return;
    if (m_boardLayer >= 0)
        pipeline->SetLayerActive(uint32_t(m_boardLayer), m_visible);
    if (m_animationsOn && m_animationLayer >= 0)
        pipeline->SetLayerActive(uint32_t(m_animationLayer), m_visible);
}

void CLexavantBoard::DrawTileOf(int32_t row, int32_t col, const CCoreRect* clip)
{
    CCoreGraphic* tile = m_cells[row][col].tilePicture.get();
    if (!tile)
        return;
    if (IsUpright())
        DrawCentred(m_surface->m_pipeline, uint32_t(m_boardLayer), tile, CellRect(row, col), clip);
    else
        DrawInCell(m_surface->m_pipeline, uint32_t(m_boardLayer), tile, CellRect(row, col), clip);
}

// Highlight, tile and typing cursor of one cell.
void CLexavantBoard::DrawCellContent(int32_t row, int32_t col, const CCoreRect* clip)
{
    const BoardCell& cell = m_cells[row][col];
    if (cell.highlighted)
        DrawAtOwnPlace(m_surface->m_pipeline, uint32_t(m_boardLayer), cell.highlightPicture.get(),
                       clip);
    DrawTileOf(row, col, clip);
    if (m_wordCursorShown && row == m_typingRow && col == m_typingCol)
        DrawCentred(m_surface->m_pipeline, uint32_t(m_boardLayer),
                    m_typingDirection == 1 ? m_wordCursorAcross.get() : m_wordCursorDown.get(),
                    CellRect(row, col), clip);
}

void CLexavantBoard::Redraw()
{
    if (!m_surface || !m_surface->m_pipeline || m_boardLayer < 0)
        return;
    CDrawingPipeline* pipeline = m_surface->m_pipeline;
    DrawAtOwnPlace(pipeline, uint32_t(m_boardLayer), m_boardPicture.get(), nullptr);
    // Highlights get a pass of their own: drawn cell by cell, one that reaches over its edge could
    // cover a neighbour's tile already painted.
    for (int32_t row = 0; row < kBoardCells; ++row)
        for (int32_t col = 0; col < kBoardCells; ++col)
            if (m_cells[row][col].highlighted)
                DrawAtOwnPlace(pipeline, uint32_t(m_boardLayer),
                               m_cells[row][col].highlightPicture.get(), nullptr);
    for (int32_t row = 0; row < kBoardCells; ++row)
        for (int32_t col = 0; col < kBoardCells; ++col)
            DrawTileOf(row, col, nullptr);
    if (m_wordCursorShown)
        DrawWordCursor();
    for (auto& animation : m_animations)
        animation->Redraw();
}

void CLexavantBoard::DrawCell(int32_t row, int32_t col)
{
    if (!m_surface || !m_surface->m_pipeline || m_boardLayer < 0 ||
        !m_surface->IsPlayScreenCurrent())
        return;
    const BoardCell& cell = m_cells[row][col];
    // This path only adds pictures, with no background put back. Removing the letter or the
    // highlight makes the test fail and takes the path below.
    if (cell.highlighted && cell.letter)
    {
        DrawCellContent(row, col, nullptr);
        return;
    }
    const CCoreRect rect = CellRect(row, col);
    if (rect.right <= rect.left)
        return;
    if (m_boardPicture)
        DrawAtOwnPlace(m_surface->m_pipeline, uint32_t(m_boardLayer), m_boardPicture.get(), &rect);
    // Pictures of the neighbours may reach into this cell, and the board picture has just covered
    // those parts. The clip keeps the repaint inside the cell: for cell (0, 5), rows 0 to 1 and
    // columns 4 to 6 are drawn.
    for (int32_t r = std::max(row - 1, 0); r <= std::min(row + 1, 14); ++r)
        for (int32_t c = std::max(col - 1, 0); c <= std::min(col + 1, 14); ++c)
            DrawCellContent(r, c, &rect);
}

CCoreRect CLexavantBoard::WordCursorRect() const
{
    CCoreGraphic* cursor =
        m_typingDirection == 1 ? m_wordCursorAcross.get() : m_wordCursorDown.get();
    CCoreRect result{0, 0, 0, 0};
    // EraseWordCursor takes the empty rectangle as nothing to erase.
    if (!cursor || m_typingRow < 0 || m_typingCol < 0)
        return result;
    const CCoreRect cell = CellRect(m_typingRow, m_typingCol);
    const int32_t width = cursor->GetHeader().width, height = cursor->GetHeader().height;
    const int32_t x = cell.left + (cell.right - cell.left) / 2 - width / 2;
    const int32_t y = cell.top + (cell.bottom - cell.top) / 2 - height / 2;
    CoreSetRect(&result, x, y, x + width, y + height);
    return result;
}

void CLexavantBoard::DrawWordCursor()
{
    if (!m_surface || !m_surface->m_pipeline || m_boardLayer < 0 || m_typingRow < 0)
        return;
    DrawCentred(m_surface->m_pipeline, uint32_t(m_boardLayer),
                m_typingDirection == 1 ? m_wordCursorAcross.get() : m_wordCursorDown.get(),
                CellRect(m_typingRow, m_typingCol), nullptr);
}

// Works from the current typing position and direction, so it has to run before either changes.
// DrawCell paints the cursor again while m_wordCursorShown is set, so the flag must be off first.
void CLexavantBoard::EraseWordCursor()
{
    if (!m_surface || !m_surface->m_pipeline || m_boardLayer < 0)
        return;
    const CCoreRect rect = WordCursorRect();
    if (rect.right <= rect.left)
        return;
    if (m_boardPicture)
        DrawAtOwnPlace(m_surface->m_pipeline, uint32_t(m_boardLayer), m_boardPicture.get(), &rect);
    // The range starts as the whole board. The lookups take the cells under the cursor's first and
    // last pixel; the right and bottom edges are exclusive, hence the - 1.
    int32_t top = 0, left = 0, bottom = 14, right = 14;
    PointToCell(rect.left, rect.top, &top, &left);
    PointToCell(rect.right - 1, rect.bottom - 1, &bottom, &right);
    for (int32_t row = top; row <= bottom; ++row)
        for (int32_t col = left; col <= right; ++col)
            DrawCell(row, col);
}
