/*
 * Steps through a copied array of frame pointers as the caller supplies the time, drawing and
 * erasing on one layer of a pipeline. Init must come first, as it supplies the frames and the
 * pipeline. Update then moves the frame index on, and drawing and erasing ask the virtual
 * GetPosition where the current frame goes; the subclasses change only that placement. Since
 * placement can depend on the index, an erase has to happen before the index moves.
 */
#include "core/CoreAnimation.h"

#include "core/CoreGraphic.h"
#include "core/DrawingPipeline.h"

#include <cstring>

CCoreAnimation::~CCoreAnimation()
{
    CoreFree(m_frames);
}

int32_t CCoreAnimation::Init(CDrawingPipeline* pipeline, uint32_t layerId, int32_t startTime,
                             int32_t interval, int32_t frameCount, CCoreGraphic** frames,
                             int32_t anchorX, int32_t anchorY)
{
    CoreFree(m_frames);
    m_frames = nullptr;
    m_frameCount = 0;
    if (frameCount > 0 && frames)
    {
        m_frames = static_cast<CCoreGraphic**>(
            CoreAlloc(uint32_t(frameCount) * uint32_t(sizeof(CCoreGraphic*))));
        // If the allocation fails the count stays 0, so Init returns 0 and the first Update that
        // falls due just ends the animation.
        if (m_frames)
        {
            std::memcpy(m_frames, frames, size_t(frameCount) * sizeof(CCoreGraphic*));
            m_frameCount = frameCount;
        }
    }
    m_pipeline = pipeline;
    m_layerId = layerId;
    m_startTime = startTime;
    m_interval = interval;
    m_anchorX = anchorX;
    m_anchorY = anchorY;
    m_nextTime = -1;
    m_currentFrame = -1;
    return m_frameCount;
}

CCoreGraphic* CCoreAnimation::Frame(int32_t index) const
{
    return index >= 0 && index < m_frameCount ? m_frames[index] : nullptr;
}

CCoreGraphic* CCoreAnimation::CurrentGraphic() const
{
    // After the end the index equals the frame count, so it is clamped to the last frame. With no
    // frames the result is -1 and Frame returns null.
    return Frame(m_currentFrame < m_frameCount ? m_currentFrame : m_frameCount - 1);
}

void CCoreAnimation::GetPosition(int16_t* x, int16_t* y)
{
    *x = int16_t(m_anchorX);
    *y = int16_t(m_anchorY);
}

bool CCoreAnimation::FrameRect(CCoreGraphic* frame, int32_t* left, int32_t* top, int32_t* right,
                               int32_t* bottom)
{
    if (!frame)
        return false;
    int16_t x;
    int16_t y;
    GetPosition(&x, &y);
    CCoreRect rect;
    CDrawingPipeline::GetGraphicRect(frame, &rect, x, y);
    *left = rect.left;
    *top = rect.top;
    *right = rect.right;
    *bottom = rect.bottom;
    return true;
}

void CCoreAnimation::Erase(CCoreGraphic* frame)
{
    CCoreRect rect;
    if (!m_pipeline || !FrameRect(frame, &rect.left, &rect.top, &rect.right, &rect.bottom))
        return;
    m_pipeline->EraseRect(m_layerId, &rect, nullptr);
    if (m_outline)
        m_pipeline->DrawRectangle(m_layerId, &rect, 0xFFFF0000);
}

void CCoreAnimation::DrawFrame(CCoreGraphic* frame)
{
    if (!m_pipeline || !frame)
        return;
    int16_t x;
    int16_t y;
    GetPosition(&x, &y);
    m_pipeline->DrawGraphicTransparent(m_layerId, frame, x, y, nullptr);
    if (m_outline)
    {
        CCoreRect rect;
        FrameRect(frame, &rect.left, &rect.top, &rect.right, &rect.bottom);
        m_pipeline->DrawRectangle(m_layerId, &rect, 0xFFFFFFFF);
    }
}

void CCoreAnimation::Update(int32_t time, uint8_t erasePrevious)
{
    if (!m_active || m_currentFrame >= m_frameCount || time < m_startTime || time < m_nextTime)
        return;
    // The index still names the old frame here. After the increment, a centred animation would
    // work out the position from the next frame's size and clear the wrong area.
    if (erasePrevious && m_currentFrame >= 0)
        Erase(CurrentGraphic());
    ++m_currentFrame;
    if (m_currentFrame >= m_frameCount)
    {
        m_active = 0;
        return;
    }
    DrawFrame(CurrentGraphic());
    // Counted from this call, not from the planned time, so a late call delays later frames
    // instead of skipping any: with interval 100, a draw at 130 sets the next for 230.
    m_nextTime = time + m_interval;
}

void CCoreAnimation::EraseFrame()
{
    if (m_currentFrame >= 0)
        Erase(CurrentGraphic());
}

void CCoreAnimation::Redraw()
{
    if (m_active && m_currentFrame >= 0)
        DrawFrame(CurrentGraphic());
}

void CCoreAnimationCentered::GetPosition(int16_t* x, int16_t* y)
{
    const CCoreGraphic* frame = CurrentGraphic();
    if (!frame)
    {
        CCoreAnimation::GetPosition(x, y);
        return;
    }
    *x = int16_t(m_anchorX - frame->GetHeader().width / 2);
    *y = int16_t(m_anchorY - frame->GetHeader().height / 2);
}

namespace
{
// Centres the reference on the anchor and keeps the frame's stored offset from it. With anchor
// 100, a reference 40 wide at x 10 and a frame at x 16, x becomes 100 - 20 + 6 = 86.
void CentreOn(const CCoreGraphic* reference, const CCoreGraphic* frame, int32_t anchorX,
              int32_t anchorY, int16_t* x, int16_t* y)
{
    const CCoreGraphicHeader& r = reference->GetHeader();
    const CCoreGraphicHeader& f = frame->GetHeader();
    *x = int16_t(anchorX - r.width / 2 + (f.x - r.x));
    *y = int16_t(anchorY - r.height / 2 + (f.y - r.y));
}
} // namespace

void CCoreAnimationCenteredOnFirst::GetPosition(int16_t* x, int16_t* y)
{
    const CCoreGraphic* frame = CurrentGraphic();
    const CCoreGraphic* first = Frame(0);
    if (!frame || !first)
    {
        CCoreAnimation::GetPosition(x, y);
        return;
    }
    CentreOn(first, frame, m_anchorX, m_anchorY, x, y);
}

void CCoreAnimationCenteredOnLast::GetPosition(int16_t* x, int16_t* y)
{
    const CCoreGraphic* frame = CurrentGraphic();
    // For an empty list the index is -1, which Frame turns into null.
    const CCoreGraphic* last = Frame(GetFrameCount() - 1);
    if (!frame || !last)
    {
        CCoreAnimation::GetPosition(x, y);
        return;
    }
    CentreOn(last, frame, m_anchorX, m_anchorY, x, y);
}
