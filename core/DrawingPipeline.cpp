/*
 * Keeps a doubly linked stack of layers, from m_top downwards, and composes it on the screen.
 * Callers name layers by id; the drawing calls look the layer up and hand the work to it, and an
 * unknown id is reported and otherwise ignored. Changes gather as rectangles in each layer's own
 * list and, for changes to the stack itself, in m_dirty. Render merges both, redraws those areas
 * in the back buffer and copies them to the primary surface. Init must bind a screen before
 * anything can be shown.
 */
#include "core/DrawingPipeline.h"

#include "core/CoreDebug.h"
#include "core/CoreFormat.h"
#include "core/CoreScreen.h"

CDrawingPipeline* g_pDrawingPipeline = nullptr;

namespace
{
void Report(const char* text, int32_t line)
{
    CoreReportError(text, "CCoreGraphic::Error", "CoreDrawingPipeline", line, 7);
}
} // namespace

CDrawingPipeline::CDrawingPipeline()
{
    // Only the first pipeline claims the global; later ones leave it alone.
    if (!g_pDrawingPipeline)
        g_pDrawingPipeline = this;
}

CDrawingPipeline::~CDrawingPipeline()
{
    DeleteAllLayers();
    // The global must not outlive the pipeline it names.
    if (g_pDrawingPipeline == this)
        g_pDrawingPipeline = nullptr;
}

void CDrawingPipeline::DeleteAllLayers()
{
    while (m_top)
    {
        // The link is read before the layer that holds it is deleted. m_top ends up null, so the
        // pipeline can be filled again.
        CLayer* next = m_top->GetNext();
        delete m_top;
        m_top = next;
    }
}

// Only the top is stored, so this walks the whole stack. Null means the stack is empty.
CLayer* CDrawingPipeline::Bottom() const
{
    CLayer* layer = m_top;
    while (layer && layer->GetNext())
        layer = layer->GetNext();
    return layer;
}

// Completes an insertion: the layer must already hold its own neighbours, and this makes them, or
// m_top, point back at it. Returns the id so that the adding methods can pass it straight on.
uint32_t CDrawingPipeline::Link(CLayer* layer)
{
    if (CLayer* above = layer->GetPrev())
        above->SetNext(layer);
    else
        m_top = layer;
    if (CLayer* below = layer->GetNext())
        below->SetPrev(layer);
    return layer->GetId();
}

// Joins the two neighbours and clears the layer's own links. The layer itself is not deleted, so
// it can be linked in elsewhere.
void CDrawingPipeline::Unlink(CLayer* layer)
{
    if (CLayer* above = layer->GetPrev())
        above->SetNext(layer->GetNext());
    else
        m_top = layer->GetNext();
    if (CLayer* below = layer->GetNext())
        below->SetPrev(layer->GetPrev());
    layer->SetPrev(nullptr);
    layer->SetNext(nullptr);
}

uint32_t CDrawingPipeline::AddLayerTop(int32_t x, int32_t y, int32_t width, int32_t height,
                                       uint32_t depth, uint8_t alpha)
{
    // No layer above and the old top below; Link then makes it the new m_top.
    auto* layer = new CLayer(m_nextLayerId, x, y, width, height, depth, nullptr, m_top, alpha,
                             CORE_SURFACE_DIRECTDRAW);
    if (!layer)
        return CORE_NO_LAYER;
    // The id is used up only when a layer was made. Ids are not reused until Init starts again
    // from 0.
    ++m_nextLayerId;
    return Link(layer);
}

uint32_t CDrawingPipeline::AddLayerBottom(int32_t x, int32_t y, int32_t width, int32_t height,
                                          uint32_t depth, uint8_t alpha)
{
    CLayer* bottom = Bottom();
    // Only the first layer of an empty stack takes the screen's surface type here; one added under
    // others is a DirectDraw surface.
    const uint32_t kind = !bottom && m_screen ? m_screen->GetType() : CORE_SURFACE_DIRECTDRAW;
    auto* layer =
        new CLayer(m_nextLayerId, x, y, width, height, depth, bottom, nullptr, alpha, kind);
    if (!layer)
        return CORE_NO_LAYER;
    ++m_nextLayerId;
    return Link(layer);
}

uint32_t CDrawingPipeline::InsertLayerBefore(uint32_t id, int32_t x, int32_t y, int32_t width,
                                             int32_t height, uint32_t depth, uint8_t alpha)
{
    CLayer* at = Find(id, "CDrawingPipeline::InsertLayerBefore  Layer Not Found");
    if (!at)
        return CORE_NO_LAYER;
    const uint32_t kind = m_screen ? m_screen->GetType() : CORE_SURFACE_DIRECTDRAW;
    // Goes between the layer's upper neighbour and the layer itself. When that layer was the top,
    // the neighbour is null and Link moves m_top.
    auto* layer =
        new CLayer(m_nextLayerId, x, y, width, height, depth, at->GetPrev(), at, alpha, kind);
    if (!layer)
        return CORE_NO_LAYER;
    ++m_nextLayerId;
    return Link(layer);
}

uint32_t CDrawingPipeline::InsertLayerAfter(uint32_t id, int32_t x, int32_t y, int32_t width,
                                            int32_t height, uint32_t depth, uint8_t alpha)
{
    CLayer* at = Find(id, "CDrawingPipeline::InsertLayerAfter  Layer Not Found");
    if (!at)
        return CORE_NO_LAYER;
    const uint32_t kind = m_screen ? m_screen->GetType() : CORE_SURFACE_DIRECTDRAW;
    auto* layer =
        new CLayer(m_nextLayerId, x, y, width, height, depth, at, at->GetNext(), alpha, kind);
    if (!layer)
        return CORE_NO_LAYER;
    ++m_nextLayerId;
    return Link(layer);
}

CLayer* CDrawingPipeline::FindLayer(uint32_t id)
{
    for (CLayer* layer = m_top; layer; layer = layer->GetNext())
        if (layer->GetId() == id)
            return layer;
    return nullptr;
}

// FindLayer with a report on failure, for callers to whom an unknown id is an error.
CLayer* CDrawingPipeline::Find(uint32_t id, const char* notFound)
{
    CLayer* layer = FindLayer(id);
    if (!layer)
        Report(notFound, __LINE__);
    return layer;
}

void CDrawingPipeline::DestroyLayer(uint32_t id)
{
    CLayer* layer = Find(id, "CDrawingPipeline::DestroyLayer  Layer Not Found");
    if (!layer)
        return;
    Unlink(layer);
    // The area goes into the pipeline's own list, because the layer's list is lost with it. The
    // rectangle must be read before the delete.
    Dirty(layer->GetScreenRect());
    delete layer;
}

void CDrawingPipeline::MoveLayer(uint32_t id, int16_t x, int16_t y)
{
    if (CLayer* layer = Find(id, "CDrawingPipeline::MoveLayer  Layer Not Found"))
        layer->Move(x, y);
}

void CDrawingPipeline::SetLayerActive(uint32_t id, uint8_t active)
{
    CLayer* layer = Find(id, "CDrawingPipeline::SetLayerActive  Layer Not Found");
    if (!layer)
        return;
    layer->SetActive(active);
    // Render takes rectangles from active layers only, so old ones would otherwise wait here until
    // the layer is switched on again.
    if (!active)
        layer->GetDirtyList().Clear();
    Dirty(layer->GetScreenRect());
}

void CDrawingPipeline::ReorderLayerAfter(uint32_t id, uint32_t afterId)
{
    CLayer* layer = Find(id, "CDrawingPipeline::ReorderLayerAfter  Moving Layer Not Found");
    if (!layer)
        return;
    // Both layers are looked up before anything is unlinked, so a bad id leaves the stack as it
    // was. Placing a layer after itself must stop here, or it would be linked to itself.
    CLayer* after = Find(afterId, "CDrawingPipeline::ReorderLayerAfter  After Layer Not Found");
    if (!after || after == layer)
        return;
    Unlink(layer);
    Dirty(layer->GetScreenRect());
    layer->SetPrev(after);
    // Read after Unlink, so that the next layer cannot be the moving one even if it already lay
    // just below. From A, B, C, moving A after C gives B, C, A.
    layer->SetNext(after->GetNext());
    Link(layer);
}

// An unknown id is not reported. With ids 5, 3, 8 from the top, id 3 gives 1 and id 9 gives 3.
uint32_t CDrawingPipeline::GetLayerIndex(uint32_t id)
{
    uint32_t index = 0;
    for (CLayer* layer = m_top; layer; layer = layer->GetNext(), ++index)
        if (layer->GetId() == id)
            return index;
    return index;
}

// For a layer whose left edge is at 100, x = 130 becomes 30. Points outside the layer are
// converted too and may come out negative. Either output may be null, and both stay untouched when
// the layer is not found.
void CDrawingPipeline::ScreenToLayer(uint32_t id, int32_t x, int32_t y, int32_t* outX,
                                     int32_t* outY)
{
    CLayer* layer = Find(id, "CDrawingPipeline::ScreenToLayer  Layer Not Found");
    if (!layer)
        return;
    const CCoreRect rect = layer->GetScreenRect();
    if (outX)
        *outX = x - rect.left;
    if (outY)
        *outY = y - rect.top;
}

void CDrawingPipeline::DrawGraphic(uint32_t id, CCoreGraphic* graphic, int32_t x, int32_t y,
                                   const CCoreRect* clip)
{
    if (CLayer* layer = Find(id, "CDrawingPipeline::DrawGraphic  Layer Not Found"))
        layer->DrawGraphic(graphic, x, y, clip);
}

void CDrawingPipeline::DrawGraphicTransparent(uint32_t id, CCoreGraphic* graphic, int32_t x,
                                              int32_t y, const CCoreRect* clip)
{
    if (CLayer* layer = Find(id, "CDrawingPipeline::DrawGraphicTransparent  Layer Not Found"))
        layer->DrawGraphicTransparent(graphic, x, y, clip);
}

void CDrawingPipeline::DrawText(uint32_t id, ICoreLayerFont* font, int32_t x, int32_t y,
                                const char* text, int32_t argument, const CCoreRect* clip,
                                uint32_t colour)
{
    if (CLayer* layer = Find(id, "CDrawingPipeline::DrawText  Layer Not Found"))
        layer->DrawText(font, x, y, text, argument, clip, colour);
}

void CDrawingPipeline::DrawRectangle(uint32_t id, const CCoreRect* rect, uint32_t colour)
{
    if (CLayer* layer = Find(id, "CDrawingPipeline::DrawRectangle  Layer Not Found"))
        layer->DrawRectangle(rect, colour);
}

void CDrawingPipeline::FillRect(uint32_t id, const CCoreRect* rect, uint32_t colour)
{
    if (CLayer* layer = Find(id, "CDrawingPipeline::FillRect  Layer Not Found"))
        layer->FillRect(rect, colour);
}

void CDrawingPipeline::EraseRect(uint32_t id, const CCoreRect* rect, const CCoreRect* clip)
{
    if (CLayer* layer = Find(id, "CDrawingPipeline::EraseRect  Layer Not Found"))
        layer->EraseRect(rect, clip);
}

CCoreGraphic* CDrawingPipeline::CreateGraphicFromLayer(uint32_t id, const CCoreRect* rect)
{
    // Uses FindLayer rather than Find, because the message here includes the id.
    CLayer* layer = FindLayer(id);
    if (!layer)
    {
        char text[96];
        CoreFormat(text, sizeof text,
                   "CDrawingPipeline::CreateGraphicFromLayer   Invalid Layer  %d", int32_t(id));
        Report(text, __LINE__);
        return nullptr;
    }
    return layer->CreateGraphicFromLayer(rect);
}

void CDrawingPipeline::Init(int32_t offsetX, int32_t offsetY, CCoreScreen* screen)
{
    DeleteAllLayers();
    // Numbering restarts, so an id kept from before Init may now name a different layer.
    m_nextLayerId = 0;
    m_outline = 0;
    m_screen = screen;
    m_offsetX = offsetX;
    m_offsetY = offsetY;
    if (screen)
        m_clip = screen->GetDisplayRect();
}

void CDrawingPipeline::InvalidateAll()
{
    // The single rectangle added next stands in for the pending ones. Rectangles still held by the
    // layers stay there and join it in Render.
    m_dirty.Clear();
    Dirty(m_clip);
}

// Skips inactive layers just as Render does, so their rectangles do not count as waiting work.
bool CDrawingPipeline::HasPendingChanges()
{
    if (!m_dirty.IsEmpty())
        return true;
    for (CLayer* layer = m_top; layer; layer = layer->GetNext())
        if (layer->IsActive() && !layer->GetDirtyList().IsEmpty())
            return true;
    return false;
}

void CDrawingPipeline::GetGraphicRect(CCoreGraphic* graphic, CCoreRect* out, int16_t x, int16_t y)
{
    if (!graphic || !out)
        return;
    const CCoreGraphicHeader& h = graphic->GetHeader();
    // Only x is tested: when it is unset, y is replaced as well, whatever was passed.
    if (x == CORE_GRAPHIC_UNSET)
    {
        x = h.x;
        y = h.y;
    }
    *out = {x, y, x + h.width, y + h.height};
}

void CDrawingPipeline::Render()
{
    if (!m_enabled)
        return;
    m_lastRenderCount = 0;
    CLayer* lowest = nullptr;
    for (CLayer* layer = m_top; layer; layer = layer->GetNext())
        if (layer->IsActive())
        {
            // Nodes move from the layer's list to m_dirty without being copied, and ownership
            // moves with them. The walk runs from the top down, so lowest ends as the bottommost
            // active layer.
            while (CRectNode* node = layer->GetDirtyList().TakeHead())
                m_dirty.AddNode(node);
            lowest = layer;
        }
    // With no active layer the pipeline's own rectangles stay queued for a later call.
    if (!lowest)
        return;
    CCoreSurface* back = m_screen ? m_screen->GetBackBuffer() : nullptr;
    CCoreSurface* primary = m_screen ? m_screen->GetPrimarySurface() : nullptr;
    while (CRectNode* node = m_dirty.TakeHead())
    {
        // Copied out because the node is deleted at once. Without a back buffer the loop still
        // runs, so the list is emptied and its nodes freed.
        const CCoreRect r = node->rect;
        delete node;
        if (!back)
            continue;
        for (CLayer* layer = lowest; layer; layer = layer->GetPrev())
        {
            if (!layer->IsActive())
                continue;
            const CCoreRect position = layer->GetScreenRect();
            // The same area in the layer's coordinates: {100, 50, 200, 150} on a layer at 80, 40
            // becomes {20, 10, 120, 110}.
            const CCoreRect local{r.left - position.left, r.top - position.top,
                                  r.right - position.left, r.bottom - position.top};
            if (layer->HasAlpha())
                layer->DrawTransparent(back, &local, &r);
            else
                layer->Draw(back, &local, &r);
        }
        // Drawn after the layers, so that none of them covers it, and before the copy, so that it
        // reaches the primary surface.
        if (m_outline)
            back->DrawRectangle(&r, 0xFFFFFFFF);
        ++m_lastRenderCount;
        CCoreRect shown;
        // Only the copy is limited to the display area; the back buffer was composed, and the
        // rectangle counted, before this.
        CoreIntersectRect(&r, &m_clip, &shown);
        if (!CoreIsRectValid(&shown) || !primary)
            continue;
        // With offsets 100, 20 the part {10, 10, 60, 40} of the back buffer goes to {110, 30, 160,
        // 60}.
        const CCoreRect to{shown.left + m_offsetX, shown.top + m_offsetY, shown.right + m_offsetX,
                           shown.bottom + m_offsetY};
        if (!primary->Blt(&to, back, &shown, 0))
            Report("Blt failed!", __LINE__);
    }
}
