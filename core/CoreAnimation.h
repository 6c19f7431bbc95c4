#pragma once

#include "core/CoreAlloc.h"

#include <cstdint>

class CCoreGraphic;
class CDrawingPipeline;

// Plays a list of graphics as frames, one per interval from a start time, into a layer of a
// pipeline. Update erases the previous frame's area, draws the next frame blended and stops
// after the last, which stays on screen. Times are in the caller's unit.
class CCoreAnimation : public CCoreAllocated
{
public:
    CCoreAnimation() = default;
    CCoreAnimation(const CCoreAnimation&) = delete;
    CCoreAnimation& operator=(const CCoreAnimation&) = delete;
    // Frees the list of frames, not the graphics.
    virtual ~CCoreAnimation();

    // Copies the frame pointers; a count below 1 plays nothing. Returns the frame count.
    int32_t Init(CDrawingPipeline* pipeline, uint32_t layerId, int32_t startTime, int32_t interval,
                 int32_t frameCount, CCoreGraphic** frames, int32_t anchorX, int32_t anchorY);
    void Update(int32_t time, uint8_t erasePrevious);
    // Erases the current frame's area (nothing before the first frame).
    void EraseFrame();
    // Draws the current frame again (the last once the animation has finished), while active.
    void Redraw();

    // Where the current frame is drawn; x = 32767 draws each frame at its own position.
    virtual void GetPosition(int16_t* x, int16_t* y);

    uint32_t IsActive() const { return m_active; }
    int32_t GetCurrentFrame() const { return m_currentFrame; }
    int32_t GetNextTime() const { return m_nextTime; }
    void SetOutline(uint8_t outline) { m_outline = outline; }

protected:
    // The current frame (the last once the animation has finished); null before the first.
    CCoreGraphic* CurrentGraphic() const;
    int32_t GetFrameCount() const { return m_frameCount; }
    CCoreGraphic* Frame(int32_t index) const;

    int32_t m_anchorX = -1;
    int32_t m_anchorY = -1;

private:
    // The frame's rectangle where GetPosition puts it.
    bool FrameRect(CCoreGraphic* frame, int32_t* left, int32_t* top, int32_t* right,
                   int32_t* bottom);
    void Erase(CCoreGraphic* frame);
    void DrawFrame(CCoreGraphic* frame);

    uint32_t m_active = 1;
    int32_t m_startTime = -1;
    int32_t m_interval = -1;
    int32_t m_nextTime = -1;
    int32_t m_currentFrame = -1;
    int32_t m_frameCount = 0;
    CCoreGraphic** m_frames = nullptr;
    CDrawingPipeline* m_pipeline = nullptr;
    uint32_t m_layerId = 0xFFFFFFFF;
    uint8_t m_outline = 0;
};

// Each frame centred on the anchor.
class CCoreAnimationCentered : public CCoreAnimation
{
public:
    void GetPosition(int16_t* x, int16_t* y) override;
};

// Frame 0 centred on the anchor; every other frame offset from it as their own positions are.
class CCoreAnimationCenteredOnFirst : public CCoreAnimation
{
public:
    void GetPosition(int16_t* x, int16_t* y) override;
};

// The same, with the last frame in place of frame 0.
class CCoreAnimationCenteredOnLast : public CCoreAnimation
{
public:
    void GetPosition(int16_t* x, int16_t* y) override;
};
