/*
 * Gathers the platform handles of several events, in the caller's order, for one wait.
 */
#include "wordgame/Event.h"

#include <array>
#include <cstddef>

int WaitForEvents(CEvent* const* events, int count, uint32_t timeoutMs)
{
    constexpr int kMostEvents = 8;
    std::array<CPlatEvent*, kMostEvents> handles{};
    // A count outside 0 to 8 reports a timeout at once, without waiting.
    if (count < 0 || count > kMostEvents)
        return PLAT_WAIT_TIMEOUT;
    for (int index = 0; index < count; ++index)
        handles[static_cast<size_t>(index)] = events[index]->Handle();
    return PlatWaitForAny(handles.data(), count, timeoutMs);
}
