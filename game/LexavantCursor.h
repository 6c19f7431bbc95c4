#pragma once

// The mouse pointer the game draws itself: a sprite in the topmost layer that follows the
// mouse every frame and carries at most one tile between rack and board. Over a board cell it
// shows the tile as it would lie there (in the board's perspective), elsewhere the tile's
// rack picture; the arrow is drawn on the tile's centre.

#include "game/CursorSprite.h"

#include <cstdint>
#include <memory>

class CCoreGraphic;
struct CPlaySurface;

class CLexavantCursor final : public ICursorSprite
{
public:
    explicit CLexavantCursor(const CPlaySurface* surface);
    ~CLexavantCursor();
    CLexavantCursor(const CLexavantCursor&) = delete;
    CLexavantCursor& operator=(const CLexavantCursor&) = delete;

    void LoadCursor(int32_t picture);
    void Hide() override;
    void Show() override;
    void ShowSprite();
    void SetHeldTile(char tile);
    void ReturnTileToRack();
    void Update();

    char GetHeldTile() const { return m_heldTile; }
    int32_t GetLayer() const { return m_layer; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

private:
    void Destroy();
    void EraseArea();
    // The carried tile for the cell under the mouse (or none), then the arrow on its centre.
    void DrawTile(bool overCell, int32_t row, int32_t col);
    bool CellAt(int32_t x, int32_t y, int32_t* row, int32_t* col) const;
    void MoveLayerTo(int32_t x, int32_t y);

    const CPlaySurface* m_surface;
    char m_heldTile = 0;
    uint8_t m_spriteSuppressed = 0;
    int32_t m_layer = -1;
    int32_t m_x = -1;
    int32_t m_y = -1;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<CCoreGraphic> m_arrow;
};
