#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreGraphic.h"
#include "core/Layer.h"
#include "core/RectList.h"

#include <cstdint>

class CCoreScreen;
class ICoreLayerFont;

// The id of no layer.
constexpr uint32_t CORE_NO_LAYER = 0xFFFFFFFF;

// Composes the display from a stack of layers. Drawing into a layer records the screen
// rectangles it changed; once a frame Render redraws just those rectangles, every active layer
// bottom first, into the screen's back buffer, and copies each to the primary surface. The
// back buffer keeps its content between frames.
class CDrawingPipeline : public CCoreAllocated
{
public:
    CDrawingPipeline();
    ~CDrawingPipeline();
    CDrawingPipeline(const CDrawingPipeline&) = delete;
    CDrawingPipeline& operator=(const CDrawingPipeline&) = delete;

    // New layers; each returns the new id (CORE_NO_LAYER when out of memory). depth is the
    // byte depth 1 to 4; alpha makes the layer keep and blend through an alpha channel.
    uint32_t AddLayerTop(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t depth,
                         uint8_t alpha);
    uint32_t AddLayerBottom(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t depth,
                            uint8_t alpha);
    // Just above, or just below, layer id.
    uint32_t InsertLayerBefore(uint32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                               uint32_t depth, uint8_t alpha);
    uint32_t InsertLayerAfter(uint32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                              uint32_t depth, uint8_t alpha);
    CLayer* FindLayer(uint32_t id);
    void DestroyLayer(uint32_t id);
    void MoveLayer(uint32_t id, int16_t x, int16_t y);
    // An inactive layer is not drawn and loses its own dirty rectangles; its area is redrawn.
    void SetLayerActive(uint32_t id, uint8_t active);
    // Moves layer id just below layer afterId.
    void ReorderLayerAfter(uint32_t id, uint32_t afterId);
    // Counted from the top (0); the number of layers when no layer has the id.
    uint32_t GetLayerIndex(uint32_t id);
    void ScreenToLayer(uint32_t id, int32_t x, int32_t y, int32_t* outX, int32_t* outY);

    // Drawing into a layer, in its own coordinates (see CLayer).
    void DrawGraphic(uint32_t id, CCoreGraphic* graphic, int32_t x, int32_t y,
                     const CCoreRect* clip);
    void DrawGraphicTransparent(uint32_t id, CCoreGraphic* graphic, int32_t x, int32_t y,
                                const CCoreRect* clip);
    void DrawText(uint32_t id, ICoreLayerFont* font, int32_t x, int32_t y, const char* text,
                  int32_t argument, const CCoreRect* clip, uint32_t colour);
    void DrawRectangle(uint32_t id, const CCoreRect* rect, uint32_t colour);
    void FillRect(uint32_t id, const CCoreRect* rect, uint32_t colour);
    void EraseRect(uint32_t id, const CCoreRect* rect, const CCoreRect* clip);
    CCoreGraphic* CreateGraphicFromLayer(uint32_t id, const CCoreRect* rect);

    // Deletes every layer and binds the pipeline to a screen, whose display rectangle becomes
    // the area that may reach the primary surface; the offsets move what is copied there.
    void Init(int32_t offsetX, int32_t offsetY, CCoreScreen* screen);
    void InvalidateAll();
    void Render();

    // {x, y, x + width, y + height}; x = 32767 stands for the graphic's own position.
    static void GetGraphicRect(CCoreGraphic* graphic, CCoreRect* out, int16_t x, int16_t y);

    void SetOutline(uint8_t outline) { m_outline = outline; }
    void SetEnabled(uint8_t enabled) { m_enabled = enabled; }
    uint8_t IsEnabled() const { return m_enabled; }
    void SetOffsets(int32_t x, int32_t y)
    {
        m_offsetX = x;
        m_offsetY = y;
    }
    int32_t GetOffsetX() const { return m_offsetX; }
    int32_t GetOffsetY() const { return m_offsetY; }
    const CCoreRect& GetClipRect() const { return m_clip; }
    CLayer* GetTopLayer() const { return m_top; }
    // Rectangles the last Render redrew, and whether anything waits for the next one.
    uint32_t GetLastRenderCount() const { return m_lastRenderCount; }
    bool HasPendingChanges();

private:
    uint32_t Link(CLayer* layer);
    CLayer* Bottom() const;
    void Unlink(CLayer* layer);
    CLayer* Find(uint32_t id, const char* operation);
    void DeleteAllLayers();
    void Dirty(const CCoreRect& rect) { m_dirty.AddRect(&rect); }

    CCoreScreen* m_screen = nullptr;
    CLayer* m_top = nullptr;
    uint32_t m_nextLayerId = 0;
    CRectList m_dirty;
    uint8_t m_outline = 0;
    CCoreRect m_clip{32767, 32767, 32767, 32767};
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
    uint8_t m_enabled = 1;
    uint32_t m_lastRenderCount = 0;
};

// The first pipeline made (the screen's), through which screens, sprites and movies draw;
// null again once it is destroyed.
extern CDrawingPipeline* g_pDrawingPipeline;
