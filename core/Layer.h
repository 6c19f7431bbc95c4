#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreGraphic.h"
#include "core/RectList.h"

#include <cstdint>

class ICoreLayerFont;

// One plane of the display: a graphic the size of the layer at a screen position, and the
// screen rectangles changed in it since the last frame. The drawing pipeline owns the layers
// and links them into a stack (prev is the layer above, next the one below).
class CLayer : public CCoreAllocated
{
public:
    // byteDepth 1 to 4; the pixel format follows from it and the alpha flag.
    CLayer(uint32_t id, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t byteDepth,
           CLayer* prev, CLayer* next, uint8_t alpha, uint32_t surfaceKind);
    ~CLayer();
    CLayer(const CLayer&) = delete;
    CLayer& operator=(const CLayer&) = delete;

    // Adds a dirty rectangle (screen coordinates). With prune, an area already dirty in an
    // active layer above is not added again, and rectangles of the layers below that lie
    // inside it are dropped, since the area is redrawn whole.
    void Invalidate(const CCoreRect* rect, uint8_t prune);

    // Drawing in local coordinates; each marks what it changed. x = 32767 draws a graphic at
    // its own position.
    void DrawGraphic(CCoreGraphic* graphic, int32_t x, int32_t y, const CCoreRect* clip);
    void DrawGraphicTransparent(CCoreGraphic* graphic, int32_t x, int32_t y, const CCoreRect* clip);
    void DrawText(ICoreLayerFont* font, int32_t x, int32_t y, const char* text, int32_t argument,
                  const CCoreRect* clip, uint32_t colour);
    void DrawRectangle(const CCoreRect* rect, uint32_t colour);
    void FillRect(const CCoreRect* rect, uint32_t colour);
    // Fills with 0 (transparent in an alpha layer).
    void EraseRect(const CCoreRect* rect, const CCoreRect* clip);

    // Copies part of the layer (local source) onto a surface at the destination rectangle,
    // plainly or blended through the layer's alpha.
    void Draw(CCoreSurface* dest, const CCoreRect* sourceRect, const CCoreRect* destRect);
    void DrawTransparent(CCoreSurface* dest, const CCoreRect* sourceRect,
                         const CCoreRect* destRect);

    void Move(int16_t x, int16_t y);
    // Keeps the picture at local (0, 0) and marks the old and new areas; a size that cannot
    // be allocated leaves the layer as it was.
    void Resize(int32_t width, int32_t height);
    // A copy of part of the layer (the whole when null); null only when out of memory.
    CCoreGraphic* CreateGraphicFromLayer(const CCoreRect* rect);

    uint32_t GetId() const { return m_id; }
    uint8_t IsActive() const { return m_active; }
    void SetActive(uint8_t active) { m_active = active; }
    uint8_t HasAlpha() const { return m_alpha; }
    CRectList& GetDirtyList() { return m_dirty; }
    CCoreGraphic* GetGraphic() const { return m_graphic; }
    CCoreSurface* GetSurface() const { return m_graphic ? m_graphic->GetSurface() : nullptr; }
    // {x, y, x + width, y + height} on the screen.
    CCoreRect GetScreenRect() const;
    CLayer* GetPrev() const { return m_prev; }
    CLayer* GetNext() const { return m_next; }
    void SetPrev(CLayer* layer) { m_prev = layer; }
    void SetNext(CLayer* layer) { m_next = layer; }

private:
    // Cuts the local area to the clip, moves it onto the screen and cuts it to the layer; false
    // when nothing is left or the layer is inactive.
    bool ScreenArea(const CCoreRect& local, const CCoreRect* clip, CCoreRect* out) const;
    void MarkGraphic(CCoreGraphic* graphic, int32_t x, int32_t y, const CCoreRect* clip,
                     bool prune);

    uint32_t m_id;
    uint8_t m_active = 1;
    CRectList m_dirty;
    CCoreGraphic* m_graphic = nullptr;
    CLayer* m_prev;
    CLayer* m_next;
    uint8_t m_alpha;
};

// The pixel format of a layer's graphic; all zero for a depth outside 1 to 4.
CCorePixelFormat CoreLayerFormat(uint32_t byteDepth, uint8_t alpha);
