/*
 * Keeps the default movie parameters and the list of registered players in process-wide variables,
 * which the manager object resets when made and destroyed. The list does not own the players:
 * dropping it frees the array of pointers and leaves the players alive. SetVideoDefaults drops it
 * too, so players initialised earlier are not ticked until they register again.
 */
#include "core/CoreVideoManager.h"

#include "core/CoreApplicationServices.h"
#include "core/CoreVideoObjAbstract.h"

#include <cstring>

namespace
{
CCoreVideoParams g_defaults;
CCoreVideoObjAbstract** g_players = nullptr;
uint32_t g_playerCount = 0;

void ForgetPlayers()
{
    CoreFree(g_players);
    g_players = nullptr;
    g_playerCount = 0;
}

// Room for `length` players; each change of the array makes a new one.
CCoreVideoObjAbstract** NewArray(uint32_t length)
{
    return static_cast<CCoreVideoObjAbstract**>(
        CoreAlloc(static_cast<uint32_t>(length * sizeof(CCoreVideoObjAbstract*))));
}
} // namespace

CCoreVideoManager::CCoreVideoManager()
{
    g_defaults = CCoreVideoParams();
    ForgetPlayers();
}

CCoreVideoManager::~CCoreVideoManager()
{
    g_defaults = CCoreVideoParams();
    ForgetPlayers();
}

void SetVideoDefaults(const CCoreVideoParams* params)
{
    g_defaults = params ? *params : CCoreVideoParams();
    ForgetPlayers();
}

const CCoreVideoParams& GetVideoDefaults()
{
    return g_defaults;
}

void RegisterVideoPlayer(CCoreVideoObjAbstract* player)
{
    // A player initialised again is listed once, so that one unregistering forgets it.
    for (uint32_t i = 0; i < g_playerCount; ++i)
        if (g_players[i] == player)
            return;
    CCoreVideoObjAbstract** players = NewArray(g_playerCount + 1);
    // The old list is untouched when memory runs out; the new player is then left out and not
    // ticked.
    if (!players)
        return;
    // g_players is null while the list is empty, and memcpy must not be given a null pointer.
    if (g_playerCount)
        std::memcpy(players, g_players, g_playerCount * sizeof *players);
    players[g_playerCount] = player;
    CoreFree(g_players);
    g_players = players;
    ++g_playerCount;
}

void UnregisterVideoPlayer(CCoreVideoObjAbstract* player)
{
    uint32_t index = 0;
    while (index < g_playerCount && g_players[index] != player)
        ++index;
    if (index == g_playerCount)
        return;
    // Removing the last player frees the array, so an empty list is a null pointer and not a block
    // of size 0.
    if (g_playerCount == 1)
    {
        ForgetPlayers();
        return;
    }
    CCoreVideoObjAbstract** players = NewArray(g_playerCount - 1);
    if (!players)
    {
        // Without room for a smaller array the player is taken out of this one.
        std::memmove(g_players + index, g_players + index + 1,
                     (g_playerCount - index - 1) * sizeof *g_players);
        --g_playerCount;
        return;
    }
    // Removing B from A, B, C has index 1: one pointer is copied from before the gap and 3 - 1 - 1
    // = 1 from after it, which keeps the order of ticking.
    std::memcpy(players, g_players, index * sizeof *players);
    std::memcpy(players + index, g_players + index + 1,
                (g_playerCount - index - 1) * sizeof *players);
    CoreFree(g_players);
    g_players = players;
    --g_playerCount;
}

void UpdateVideoPlayers()
{
    if (!g_pApplication || g_pApplication->IsSuspended())
        return;
    for (uint32_t i = 0; i < g_playerCount; ++i)
        if (g_players[i]->GetPlayState() == CORE_VIDEO_PLAYING)
            g_players[i]->Tick();
}

uint32_t GetVideoPlayerCount()
{
    return g_playerCount;
}
