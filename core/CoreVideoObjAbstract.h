#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreVideoParams.h"

#include <cstdint>

class CDrawingPipeline;
class CLayer;

// A movie player: plays a movie frame by frame into a layer of the screen's drawing pipeline
// or into a given surface. Every player is registered with the video manager from
// Initialize, and UpdateVideoPlayers ticks the playing ones once a frame.
class CCoreVideoObjAbstract : public CCoreAllocated
{
public:
    CCoreVideoObjAbstract() = default;
    CCoreVideoObjAbstract(const CCoreVideoObjAbstract&) = delete;
    CCoreVideoObjAbstract& operator=(const CCoreVideoObjAbstract&) = delete;
    // Destroys its own layer and unregisters.
    virtual ~CCoreVideoObjAbstract();

    virtual int32_t Initialize(const CCoreVideoParams* params);
    virtual void Shutdown();
    virtual int32_t Open(const char*) { return -1; }
    virtual void Close() {}
    virtual int32_t UpdateFrame() { return -1; }
    // Copies the current frame again; the engine does not call it.
    virtual int32_t Redraw() { return -1; }
    virtual void Play() { m_playState = CORE_VIDEO_PLAYING; }
    virtual void Pause() { m_playState = CORE_VIDEO_PAUSED; }
    virtual void Stop() { m_playState = CORE_VIDEO_STOPPED; }
    virtual uint32_t GetWidth() { return 0; }
    virtual uint32_t GetHeight() { return 0; }
    // A query the engine keeps; always 0.
    virtual uint32_t QueryReserved() { return 0; }
    // 1 reports that the player failed to start; code - 1.
    virtual int32_t ReportError(int32_t code);
    // UpdateFrame while playing; otherwise the play state.
    virtual int32_t Tick();
    virtual void SetSoundOn(uint8_t on) = 0;
    virtual void SetVolume(int32_t level) = 0;

    // To the engine log when it exists, else a box captioned "-CCoreVideoObjAbstract::Error".
    static void Error(const char* text, const char* place, int32_t line);

    const CCoreVideoParams& GetParams() const { return m_params; }
    void SetPosition(int32_t x, int32_t y)
    {
        m_params.x = x;
        m_params.y = y;
    }
    uint32_t GetPlayState() const { return m_playState; }
    uint32_t GetRepeatCount() const { return m_repeatCount; }
    void SetRepeatCount(uint32_t count) { m_repeatCount = count; }
    uint8_t OwnsLayer() const { return m_ownLayer; }
    uint8_t TargetsLayer() const { return m_layerTarget; }
    CCoreSurface* GetTarget() const { return m_target; }

protected:
    CDrawingPipeline* Pipeline() const;
    // The layer the movie draws into, or null.
    CLayer* TargetLayer() const;
    // After Open: an own layer takes the movie's size, and its new surface is the target.
    void FitOwnLayer(uint32_t width, uint32_t height);
    // Where the picture's top left goes in the target: (0, 0) in an own layer, else (x, y).
    void CopyPosition(int32_t* left, int32_t* top) const;
    // Marks a rectangle of the movie (its own coordinates) for redraw on the target layer.
    void InvalidateMovieRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const;

    CCoreVideoParams m_params;
    uint32_t m_playState = CORE_VIDEO_PAUSED;
    uint32_t m_repeatCount = 0;
    uint8_t m_ownLayer = 0;
    CCoreSurface* m_target = nullptr;
    uint8_t m_layerTarget = 0;

private:
    void DestroyOwnLayer();
};
