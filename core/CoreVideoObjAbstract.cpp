/*
 * Gives movie players their place on the screen and their registration for ticking. Initialize
 * either takes a given surface or finds or makes a layer in the screen's pipeline; an own layer is
 * one the player made and must destroy. An opened movie then sizes that layer through FitOwnLayer,
 * and InvalidateMovieRect marks what a new frame changed. m_layerTarget and m_ownLayer steer these
 * steps, and Shutdown clears the parameters, target and registration.
 */
#include "core/CoreVideoObjAbstract.h"

#include "core/CoreDebug.h"
#include "core/CoreScreen.h"
#include "core/CoreVideoManager.h"
#include "core/DrawingPipeline.h"

namespace
{
uint32_t ByteDepth(uint32_t code)
{
    if (code == 0)
        return 1;
    if (code <= 6)
        return 2;
    return code == 7 ? 3 : 4;
}
} // namespace

CCoreVideoObjAbstract::~CCoreVideoObjAbstract()
{
    DestroyOwnLayer();
    UnregisterVideoPlayer(this);
}

CDrawingPipeline* CCoreVideoObjAbstract::Pipeline() const
{
    return m_params.screen ? m_params.screen->GetPipeline() : nullptr;
}

// The layer is looked up by its id on each call, and no pointer to it is kept.
CLayer* CCoreVideoObjAbstract::TargetLayer() const
{
    CDrawingPipeline* pipeline = Pipeline();
    return m_layerTarget && pipeline ? pipeline->FindLayer(m_params.layerId) : nullptr;
}

void CCoreVideoObjAbstract::DestroyOwnLayer()
{
    if (!m_ownLayer)
        return;
    if (CDrawingPipeline* pipeline = Pipeline())
        pipeline->DestroyLayer(m_params.layerId);
    // Cleared so that the destructor finds nothing left to destroy after Shutdown has run.
    m_ownLayer = 0;
}

int32_t CCoreVideoObjAbstract::Initialize(const CCoreVideoParams* params)
{
    // Null keeps the parameters the player already has.
    if (params)
        m_params = *params;
    const uint32_t depth = ByteDepth(m_params.pixelFormatCode);
    if (m_params.target)
    {
        m_layerTarget = 0;
        m_target = m_params.target;
        RegisterVideoPlayer(this);
        return 0;
    }
    m_layerTarget = 1;
    m_ownLayer = 1;
    // A new layer gets a temporary size of 10 by 10, which FitOwnLayer replaces once a movie is
    // open.
    CDrawingPipeline* pipeline = Pipeline();
    const int32_t x = m_params.x, y = m_params.y;
    uint32_t id = CORE_NO_LAYER;
    switch (m_params.placementMode)
    {
    case CORE_VIDEO_LAYER_ABOVE:
        id = pipeline ? pipeline->InsertLayerBefore(m_params.layerId, x, y, 10, 10, depth, 0)
                      : CORE_NO_LAYER;
        break;
    case CORE_VIDEO_LAYER_BELOW:
        id = pipeline ? pipeline->InsertLayerAfter(m_params.layerId, x, y, 10, 10, depth, 0)
                      : CORE_NO_LAYER;
        break;
    case CORE_VIDEO_LAYER_TOP:
        id = pipeline ? pipeline->AddLayerTop(x, y, 10, 10, depth, 0) : CORE_NO_LAYER;
        break;
    case CORE_VIDEO_LAYER_BOTTOM:
        id = pipeline ? pipeline->AddLayerBottom(x, y, 10, 10, depth, 0) : CORE_NO_LAYER;
        break;
    default:
        // The existing layer (-1, 2, and any mode that names no placement) is not the player's.
        m_ownLayer = 0;
        break;
    }
    if (m_ownLayer)
    {
        if (id == CORE_NO_LAYER)
            m_ownLayer = 0;
        // For the above and below placements layerId named the neighbour until here; from now on
        // it names the player's own layer, which TargetLayer and DestroyOwnLayer look up.
        m_params.layerId = id;
    }
    CLayer* layer = TargetLayer();
    m_target = layer ? layer->GetSurface() : nullptr;
    RegisterVideoPlayer(this);
    return 0;
}

void CCoreVideoObjAbstract::Shutdown()
{
    // This must precede the reset of m_params, which holds the screen and the layer id needed to
    // destroy the layer.
    DestroyOwnLayer();
    UnregisterVideoPlayer(this);
    m_params = CCoreVideoParams();
    m_repeatCount = 0;
    m_target = nullptr;
    m_layerTarget = 0;
    m_playState = CORE_VIDEO_PAUSED;
}

int32_t CCoreVideoObjAbstract::ReportError(int32_t code)
{
    if (code == 1)
        Error("COREVIDEO_INITFAILED", __FILE__, __LINE__);
    return code - 1;
}

int32_t CCoreVideoObjAbstract::Tick()
{
    if (m_playState == CORE_VIDEO_PLAYING)
        return UpdateFrame();
    return static_cast<int32_t>(m_playState);
}

void CCoreVideoObjAbstract::Error(const char* text, const char* place, int32_t line)
{
    CoreReportError(text, "-CCoreVideoObjAbstract::Error", place, line, 7);
}

void CCoreVideoObjAbstract::FitOwnLayer(uint32_t width, uint32_t height)
{
    if (!m_ownLayer)
        return;
    if (CLayer* layer = TargetLayer())
    {
        layer->Resize(static_cast<int32_t>(width), static_cast<int32_t>(height));
        // Later frame copies lock m_target, so it must follow the layer's new surface.
        m_target = layer->GetSurface();
    }
}

// An own layer was itself created at (x, y), so adding the position again would shift the picture
// twice.
void CCoreVideoObjAbstract::CopyPosition(int32_t* left, int32_t* top) const
{
    *left = m_ownLayer ? 0 : m_params.x;
    *top = m_ownLayer ? 0 : m_params.y;
}

void CCoreVideoObjAbstract::InvalidateMovieRect(int32_t left, int32_t top, int32_t right,
                                                int32_t bottom) const
{
    CLayer* layer = TargetLayer();
    if (!layer)
        return;
    // Layers take screen rectangles: the movie's place in the layer, and the layer's on screen.
    int32_t x, y;
    CopyPosition(&x, &y);
    const CCoreRect screen = layer->GetScreenRect();
    // With the layer at (100, 50) on screen and the picture at (5, 5) in it, a movie rectangle
    // starting at (10, 20) starts at (115, 75) on screen.
    CCoreRect area{left + x + screen.left, top + y + screen.top, right + x + screen.left,
                   bottom + y + screen.top};
    CCoreRect clipped;
    CoreIntersectRect(&area, &screen, &clipped);
    if (CoreIsRectValid(&clipped))
        layer->Invalidate(&clipped, layer->HasAlpha() ? 0 : 1);
}
