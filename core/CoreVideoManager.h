#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreVideoParams.h"

#include <cstdint>

class CCoreVideoObjAbstract;

// The application's handle on the movie players' process-wide data: the default parameters
// and the registered players. Made and destroyed by the application shell.
class CCoreVideoManager : public CCoreAllocated
{
public:
    // Both clear the defaults and forget the registered players.
    CCoreVideoManager();
    virtual ~CCoreVideoManager();
    CCoreVideoManager(const CCoreVideoManager&) = delete;
    CCoreVideoManager& operator=(const CCoreVideoManager&) = delete;
};

// Copies the defaults and forgets the registered players.
void SetVideoDefaults(const CCoreVideoParams* params);
const CCoreVideoParams& GetVideoDefaults();
void RegisterVideoPlayer(CCoreVideoObjAbstract* player);
// Nothing when the player is not registered.
void UnregisterVideoPlayer(CCoreVideoObjAbstract* player);
// Ticks every playing player in the order they registered; nothing without an application or
// while it is suspended.
void UpdateVideoPlayers();
uint32_t GetVideoPlayerCount();
