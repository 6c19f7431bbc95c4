#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreVideoObjAbstract.h"

#include <cstdint>

// The movie-player facade the game holds: makes the player of the parameters' kind and
// forwards to it. The owner opens files and sets the position and repeat count on the player.
class CCoreVideo : public CCoreAllocated
{
public:
    CCoreVideo() = default;
    CCoreVideo(const CCoreVideo&) = delete;
    CCoreVideo& operator=(const CCoreVideo&) = delete;
    virtual ~CCoreVideo();

    virtual void Play();
    virtual void Pause();
    virtual void Stop();
    virtual uint32_t GetWidth();
    virtual uint32_t GetHeight();
    virtual uint32_t QueryReserved();

    // Null takes the video manager's defaults. A player of another kind replaces the one held;
    // a kind that is neither keeps it. -1 when there is no player afterwards.
    int32_t Create(const CCoreVideoParams* params);
    void Destroy();

    CCoreVideoObjAbstract* GetPlayer() const { return m_player; }

private:
    CCoreVideoObjAbstract* m_player = nullptr;
};
