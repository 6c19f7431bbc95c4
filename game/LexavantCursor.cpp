/*
 * Draws the mouse pointer as a sprite in its own pipeline layer, together with the one tile it may
 * carry. Update follows the mouse each time it is called, and SetHeldTile changes the load and
 * redraws at once; both use DrawTile, which also sets the size by which the layer is centred on
 * the mouse. m_x and m_y hold the last position handled, so that Update can skip a still mouse and
 * notice a change of cell. Changing the picture rebuilds the layer, and a carried tile must go
 * back to the rack before that.
 */
#include "game/LexavantCursor.h"

#include "core/CoreDebug.h"
#include "core/CoreFilePaths.h"
#include "core/CoreGraphic.h"
#include "core/DrawingPipeline.h"
#include "game/BoardGeometry.h"
#include "game/LexavantBoard.h"
#include "game/PlaySurface.h"
#include "game/PlaySurfaceFiles.h"
#include "game/TileRack.h"
#include "game/TileSet.h"

using namespace BoardGeometry;

CLexavantCursor::CLexavantCursor(const CPlaySurface* surface) : m_surface(surface)
{
    LoadCursor(0);
}

CLexavantCursor::~CLexavantCursor()
{
    Destroy();
}

// Forgets the held tile without returning it, so Hide and Show call ReturnTileToRack first. The
// position of -1 makes the next Update place the new layer even if the mouse has not moved.
void CLexavantCursor::Destroy()
{
    if (m_layer >= 0 && m_surface && m_surface->m_pipeline)
        m_surface->m_pipeline->DestroyLayer(uint32_t(m_layer));
    m_layer = -1;
    m_arrow.reset();
    m_heldTile = 0;
    m_x = m_y = -1;
}

// Adds a new layer and overwrites m_layer, so an earlier layer must have been destroyed. The layer
// is made before the file is opened: if the picture cannot be loaded, carried tiles can still be
// drawn, just without an arrow.
void CLexavantCursor::LoadCursor(int32_t picture)
{
    CDrawingPipeline* pipeline = m_surface ? m_surface->m_pipeline : nullptr;
    if (!pipeline)
        return;
    const uint32_t layer = pipeline->AddLayerTop(0, 0, CURSOR_SIZE, CURSOR_SIZE, 4, 1);
    m_layer = layer == CORE_NO_LAYER ? -1 : int32_t(layer);
    if (!g_pFilePaths)
    {
        CoreDebugPrint("CoreFilePath corrupted or uninitialized.");
        return;
    }
    CCoreResourceFile file;
    if (!OpenGraphicsFile(&file, "cursor.gra"))
    {
        CoreDebugPrint("Could not open cursor file.");
        return;
    }
    m_arrow = LoadGraphicEntry(&file, picture);
    if (m_arrow && m_layer >= 0)
        pipeline->DrawGraphic(uint32_t(m_layer), m_arrow.get(), 0, 0, nullptr);
}

// Swaps in picture 1 on a fresh layer, which still follows the mouse.
void CLexavantCursor::Hide()
{
    ReturnTileToRack();
    Destroy();
    LoadCursor(1);
    Update();
}

void CLexavantCursor::Show()
{
    ReturnTileToRack();
    Destroy();
    LoadCursor(0);
    Update();
}

void CLexavantCursor::ShowSprite()
{
    m_spriteSuppressed = 0;
    if (m_layer >= 0 && m_surface && m_surface->m_pipeline)
        m_surface->m_pipeline->SetLayerActive(uint32_t(m_layer), 1);
}

void CLexavantCursor::ReturnTileToRack()
{
    if (!m_heldTile)
        return;
    if (m_surface && m_surface->m_tileRack)
        m_surface->m_tileRack->AddTile(m_heldTile);
    SetHeldTile(0);
}

bool CLexavantCursor::CellAt(int32_t x, int32_t y, int32_t* row, int32_t* col) const
{
    return m_surface && m_surface->m_board && m_surface->m_board->PointToCell(x, y, row, col);
}

// Clears by the size last drawn, so it must run before m_width and m_height change.
void CLexavantCursor::EraseArea()
{
    if (m_layer < 0 || !m_surface || !m_surface->m_pipeline)
        return;
    CCoreRect area;
    CoreSetRect(&area, 0, 0, m_width + 8, m_height + 8);
    m_surface->m_pipeline->EraseRect(uint32_t(m_layer), &area, nullptr);
}

void CLexavantCursor::MoveLayerTo(int32_t x, int32_t y)
{
    if (m_layer >= 0 && m_surface && m_surface->m_pipeline)
        m_surface->m_pipeline->MoveLayer(uint32_t(m_layer), int16_t(x), int16_t(y));
}

// Sets m_width and m_height even when the tile itself is suppressed, because callers need them
// afterwards to centre the layer.
void CLexavantCursor::DrawTile(bool overCell, int32_t row, int32_t col)
{
    CDrawingPipeline* pipeline = m_surface->m_pipeline;
    CTileSet* tiles = m_surface->m_tileSet;
    if (!overCell)
    {
        if (tiles && !m_spriteSuppressed)
            tiles->DrawRackTile(m_heldTile, uint32_t(m_layer), 0, 0, true);
        m_width = m_height = CURSOR_SIZE;
    }
    else
    {
        CCoreRect rect{0, 0, CURSOR_SIZE, CURSOR_SIZE};
        if (tiles)
        {
            tiles->GetCellRect(&rect, row, col);
            if (!m_spriteSuppressed)
                tiles->DrawCarriedTile(m_heldTile, uint32_t(m_layer), 0, 0, row, col);
        }
        m_width = rect.right - rect.left;
        m_height = rect.bottom - rect.top;
    }
    if (m_arrow)
        pipeline->DrawGraphicTransparent(uint32_t(m_layer), m_arrow.get(), m_width / 2,
                                         m_height / 2, nullptr);
}

void CLexavantCursor::SetHeldTile(char tile)
{
    // With no layer to draw on, the tile is still remembered, so the board's input goes on
    // working.
    if (!m_surface || !m_surface->m_pipeline || m_layer < 0)
    {
        m_heldTile = tile;
        return;
    }
    EraseArea();
    m_heldTile = tile;
    const CPlaySurface::CInput input =
        m_surface->m_input ? m_surface->m_input() : CPlaySurface::CInput();
    // An empty cursor has the arrow at the layer's corner, so the layer goes exactly to the mouse
    // position.
    if (!tile)
    {
        m_width = m_height = 0;
        if (m_arrow)
            m_surface->m_pipeline->DrawGraphicTransparent(uint32_t(m_layer), m_arrow.get(), 0, 0,
                                                          nullptr);
        m_x = input.x;
        m_y = input.y;
        MoveLayerTo(m_x, m_y);
        return;
    }
    m_x = input.x;
    m_y = input.y;
    int32_t row = -1, col = -1;
    const bool over = CellAt(m_x, m_y, &row, &col);
    DrawTile(over, row, col);
    // Centres the tile so that the arrow stays at the mouse. With the mouse at 200, 150 and a tile
    // of 40 by 36, the layer goes to 180, 132, and the arrow drawn at 20, 18 inside it lands on
    // 200, 150.
    MoveLayerTo(m_x - m_width / 2, m_y - m_height / 2);
}

void CLexavantCursor::Update()
{
    if (!m_surface || !m_surface->m_input)
        return;
    const CPlaySurface::CInput input = m_surface->m_input();
    if (input.x == m_x && input.y == m_y)
        return;
    if (!m_heldTile)
    {
        m_x = input.x;
        m_y = input.y;
        MoveLayerTo(m_x, m_y);
        return;
    }
    int32_t oldRow = -1, oldCol = -1, row = -1, col = -1;
    // The old cell is worked out from m_x and m_y, so this must come before they are overwritten.
    const bool wasOver = CellAt(m_x, m_y, &oldRow, &oldCol);
    const bool over = CellAt(input.x, input.y, &row, &col);
    m_x = input.x;
    m_y = input.y;
    // The tile's look and size depend on the cell, so it is redrawn only on entering another cell
    // or crossing the board's edge; otherwise moving the layer is enough.
    if (wasOver != over || (over && (row != oldRow || col != oldCol)))
    {
        EraseArea();
        DrawTile(over, row, col);
    }
    MoveLayerTo(m_x - m_width / 2, m_y - m_height / 2);
}
