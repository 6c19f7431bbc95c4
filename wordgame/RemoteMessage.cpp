/*
 * Takes one message from a channel's mailbox, blocking until one arrives, the time limit passes or
 * an event is set. Each round tries the mailbox first, so a message already there wins over an
 * expired limit or a set event.
 */
#include "wordgame/RemoteMessage.h"

#include "plat/PlatClock.h"
#include "wordgame/Event.h"

#include <cstdio>

namespace
{
template <typename... Arguments>
void Log(IGameServices& services, const char* format, Arguments... arguments)
{
    char text[96];
    std::snprintf(text, sizeof text, format, arguments...);
    services.NetworkLog("RemoteMessageGet", text);
}
} // namespace

int32_t RemoteMessageGet(IGameServices& services, CNetMessagePtr& message, int32_t channel,
                         uint32_t timeLimitMs, CEvent* const* events, int eventCount)
{
    const uint32_t start = PlatTickCount();
    message.reset();
    const char* name = EngineChannelName(channel);
    Log(services, "%s Timer: %d", name ? name : "UNKNOWN", static_cast<int32_t>(start));
    for (;;)
    {
        if (services.TakeNetMessage(message, channel))
        {
            Log(services, "Received msgType: %d, Time = %d", static_cast<int32_t>(message->Kind()),
                static_cast<int32_t>(PlatTickCount()));
            return kRemoteMessageTaken;
        }
        const uint32_t now = PlatTickCount();
        // The unsigned difference survives a wrap of the tick counter: start 0xFFFFFFF0 and now
        // 0x10 give 32. The limit has to be exceeded, not just reached.
        if (now - start > timeLimitMs)
        {
            Log(services, "Timed out: %d", static_cast<int32_t>(now));
            return kRemoteMessageTimeOut;
        }
        if (eventCount > 0)
        {
            const int set = WaitForEvents(events, eventCount, kRemoteMessagePollMs);
            // This timeout only ends one poll interval; the loop goes back to the mailbox and the
            // overall limit.
            if (set == PLAT_WAIT_TIMEOUT)
                continue;
            if (set == 0)
                services.NetworkLog("RemoteMessageGet", "EndOfMoveEvent Set");
            else if (set == 1)
                services.NetworkLog("RemoteMessageGet", "EndOfGameEvent Set");
            return kRemoteMessageEventSet;
        }
        PlatSleep(kRemoteMessagePollMs);
    }
}
