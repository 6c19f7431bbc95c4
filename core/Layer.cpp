/*
 * Drawing goes straight to the layer's own surface in local coordinates, and what changed is then
 * recorded as screen rectangles in m_dirty. ScreenArea does the conversion between the two, and it
 * yields nothing for an inactive layer, so such a layer is still drawn into but gathers no marks
 * from drawing. Invalidate is the one step that looks at neighbouring layers, through m_prev and
 * m_next, to avoid redrawing an area twice. Move and Resize mark whole layer rectangles, both the
 * old and the new one.
 */
#include "core/Layer.h"

#include "core/CoreDebug.h"
#include "core/CoreLayerFont.h"

#include <algorithm>

// With 3 bytes and alpha, the colour stays 5-5-5 in the low two bytes and the third byte is the
// alpha mask; without alpha it is plain 8-8-8. A depth of 4 ignores the flag and has an alpha mask
// in both cases, which matters to the pruning test in DrawGraphic.
CCorePixelFormat CoreLayerFormat(uint32_t byteDepth, uint8_t alpha)
{
    switch (byteDepth)
    {
    case 1:
        return {8, 0, 0, 0, 0};
    case 2:
        return {16, 0x7C00, 0x03E0, 0x001F, alpha ? 0x8000u : 0u};
    case 3:
        return alpha ? CCorePixelFormat{24, 0x7C00, 0x03E0, 0x001F, 0xFF0000}
                     : CCorePixelFormat{24, 0xFF0000, 0x00FF00, 0x0000FF, 0};
    case 4:
        return {32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
    default:
        return {0, 0, 0, 0, 0};
    }
}

CLayer::CLayer(uint32_t id, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t byteDepth,
               CLayer* prev, CLayer* next, uint8_t alpha, uint32_t surfaceKind)
    : m_id(id), m_prev(prev), m_next(next), m_alpha(alpha)
{
    if (byteDepth < 1 || byteDepth > 4)
        CoreReportError("CLayer::CLayer Invalid Byte Depth (should be between 1 and 4)",
                        "CLayer::Error", "CoreLayer", __LINE__, 7);
    // For a depth outside 1 to 4 this is the all-zero format, not a default depth.
    const CCorePixelFormat format = CoreLayerFormat(byteDepth, alpha);
    m_graphic = new CCoreGraphic;
    if (m_graphic)
        m_graphic->Create(int16_t(x), int16_t(y), int16_t(width), int16_t(height), &format,
                          surfaceKind);
}

CLayer::~CLayer()
{
    delete m_graphic;
}

CCoreRect CLayer::GetScreenRect() const
{
    if (!m_graphic)
        return {};
    const CCoreGraphicHeader& h = m_graphic->GetHeader();
    return {h.x, h.y, h.x + h.width, h.y + h.height};
}

// The clip is in local coordinates, so it must be applied before the shift, while the layer's
// bounds are on the screen and come after it. For a 200 by 100 layer at (100, 50), local {-10, 10,
// 30, 40} without a clip becomes {90, 60, 130, 90} and is cut to {100, 60, 130, 90}.
bool CLayer::ScreenArea(const CCoreRect& local, const CCoreRect* clip, CCoreRect* out) const
{
    if (!m_active || !m_graphic)
        return false;
    CCoreRect area = local;
    if (clip)
        CoreIntersectRect(&area, clip, &area);
    const CCoreRect layer = GetScreenRect();
    area = {area.left + layer.left, area.top + layer.top, area.right + layer.left,
            area.bottom + layer.top};
    CoreIntersectRect(&area, &layer, out);
    return CoreIsRectValid(out);
}

void CLayer::Invalidate(const CCoreRect* rect, uint8_t prune)
{
    if (!rect)
        return;
    // The look upwards comes first: when a single rectangle above already holds the area, the
    // lists below stay untouched too. An area only partly held above is added whole.
    if (prune)
    {
        // Only what active layers hold gets redrawn, so only they may stand in for this area.
        for (CLayer* above = m_prev; above; above = above->m_prev)
            if (above->m_active && above->m_dirty.Contains(rect))
                return;
        if (m_active)
            for (CLayer* below = m_next; below; below = below->m_next)
                below->m_dirty.RemoveContained(rect);
    }
    m_dirty.AddRect(rect);
}

void CLayer::MarkGraphic(CCoreGraphic* graphic, int32_t x, int32_t y, const CCoreRect* clip,
                         bool prune)
{
    const CCoreGraphicHeader& h = graphic->GetHeader();
    // An unset x replaces both coordinates, whatever y was passed, so the mark lands where the
    // graphic's own position puts it.
    if (x == CORE_GRAPHIC_UNSET)
    {
        x = h.x;
        y = h.y;
    }
    CCoreRect area;
    if (ScreenArea({x, y, x + h.width, y + h.height}, clip, &area))
        Invalidate(&area, prune ? 1 : 0);
}

void CLayer::DrawGraphic(CCoreGraphic* graphic, int32_t x, int32_t y, const CCoreRect* clip)
{
    if (!graphic || !GetSurface())
        return;
    graphic->Draw(GetSurface(), x, y, clip, 0);
    // A plain draw prunes only when the layer itself has no alpha mask, because otherwise the
    // layers below can still show through it. A 4-byte layer therefore does not prune here.
    MarkGraphic(graphic, x, y, clip, m_graphic->GetHeader().format.alphaMask == 0);
}

void CLayer::DrawGraphicTransparent(CCoreGraphic* graphic, int32_t x, int32_t y,
                                    const CCoreRect* clip)
{
    if (!graphic || !GetSurface())
        return;
    graphic->Draw(GetSurface(), x, y, clip, 1);
    // Here the mask of the drawn graphic decides, not that of the layer.
    MarkGraphic(graphic, x, y, clip, graphic->GetHeader().format.alphaMask == 0);
}

void CLayer::DrawText(ICoreLayerFont* font, int32_t x, int32_t y, const char* text,
                      int32_t argument, const CCoreRect* clip, uint32_t colour)
{
    if (!font || !text || !GetSurface())
        return;
    font->DrawText(text, GetSurface(), x, y, argument, colour);
    constexpr uint32_t kMostCharacters = 16777215;
    int64_t width = 0;
    // The cast keeps characters above 127 from turning into negative codes. The sum is 64 bits
    // wide, so even the longest text counted cannot overflow it.
    for (uint32_t i = 0; i < kMostCharacters && text[i]; ++i)
        width += font->GetCharAdvance(uint8_t(text[i]));
    // Clamped before narrowing back to 32 bits; otherwise a very long text could wrap to a
    // negative right edge and lose its mark.
    const int64_t right = std::min<int64_t>(int64_t(x) + width, INT32_MAX);
    CCoreRect area;
    if (ScreenArea({x, y, int32_t(right), y + font->GetLineHeight()}, clip, &area))
        m_dirty.AddRect(&area);
}

void CLayer::DrawRectangle(const CCoreRect* rect, uint32_t colour)
{
    if (!rect || !GetSurface())
        return;
    GetSurface()->DrawRectangle(rect, colour);
    CCoreRect area;
    if (ScreenArea(*rect, nullptr, &area))
        m_dirty.AddRect(&area);
}

void CLayer::FillRect(const CCoreRect* rect, uint32_t colour)
{
    if (!rect || !GetSurface())
        return;
    GetSurface()->EraseSurfaceWaiting(rect, colour);
    CCoreRect area;
    if (ScreenArea(*rect, nullptr, &area))
        Invalidate(&area, 1);
}

// The rectangle is cut to the clip and the surface before erasing, so {-5, 0, 20, 10} on a 10 by
// 10 surface erases {0, 0, 10, 10}. The mark is added without pruning, unlike in FillRect, so
// marks in the layers below survive.
void CLayer::EraseRect(const CCoreRect* rect, const CCoreRect* clip)
{
    if (!rect || !GetSurface())
        return;
    CCoreRect local = *rect;
    if (clip)
        CoreIntersectRect(&local, clip, &local);
    const CCoreRect own{0, 0, int32_t(GetSurface()->GetWidth()),
                        int32_t(GetSurface()->GetHeight())};
    CoreIntersectRect(&local, &own, &local);
    if (!CoreIsRectValid(&local))
        return;
    GetSurface()->EraseSurface(&local, 0);
    CCoreRect area;
    if (ScreenArea(local, nullptr, &area))
        m_dirty.AddRect(&area);
}

void CLayer::Draw(CCoreSurface* dest, const CCoreRect* sourceRect, const CCoreRect* destRect)
{
    if (m_graphic)
        m_graphic->Blit(sourceRect, dest, destRect, nullptr, 0);
}

void CLayer::DrawTransparent(CCoreSurface* dest, const CCoreRect* sourceRect,
                             const CCoreRect* destRect)
{
    if (m_graphic)
        m_graphic->Blit(sourceRect, dest, destRect, nullptr, 1);
}

void CLayer::Move(int16_t x, int16_t y)
{
    if (!m_graphic)
        return;
    // The whole old rectangle replaces the earlier marks. Moving a 100 by 100 layer from (0, 0) to
    // (50, 0) leaves one fused mark, {0, 0, 150, 100}. An inactive layer ends with an empty list.
    m_dirty.Clear();
    CCoreRect area = GetScreenRect();
    if (m_active)
        m_dirty.AddRect(&area);
    m_graphic->SetPosition(x, y);
    area = GetScreenRect();
    if (m_active)
        m_dirty.AddRect(&area);
}

void CLayer::Resize(int32_t width, int32_t height)
{
    if (!m_graphic)
        return;
    const CCoreGraphicHeader old = m_graphic->GetHeader();
    auto* resized = new CCoreGraphic;
    if (!resized || !resized->Create(old.x, old.y, int16_t(width), int16_t(height), &old.format,
                                     m_graphic->GetSurfaceKind()))
    {
        delete resized;
        return;
    }
    // Taken before the swap, since GetScreenRect reads the size from the current graphic.
    const CCoreRect before = GetScreenRect();
    CCoreGraphic* previous = m_graphic;
    // DrawGraphic paints into m_graphic, so the new graphic must be in place first, and the old
    // one must live until it has been copied.
    m_graphic = resized;
    DrawGraphic(previous, 0, 0, nullptr);
    delete previous;
    // The area the layer gave up and the area it gained must be drawn again too.
    if (m_active)
    {
        const CCoreRect after = GetScreenRect();
        // A layer at (10, 10) going from 100 by 50 to 60 by 80 gives {10, 10, 110, 60} and {10,
        // 10, 70, 90}, which fuse to {10, 10, 110, 90}.
        m_dirty.AddRect(&before);
        m_dirty.AddRect(&after);
    }
}

// The layer keeps no pointer to the new graphic; the caller must delete it.
CCoreGraphic* CLayer::CreateGraphicFromLayer(const CCoreRect* rect)
{
    auto* graphic = new CCoreGraphic;
    if (graphic)
        graphic->CreateFromGraphic(GetSurface(), rect, nullptr);
    return graphic;
}
