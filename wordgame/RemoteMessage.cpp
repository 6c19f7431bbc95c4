#include "wordgame/RemoteMessage.h"

#include "plat/PlatClock.h"
#include "wordgame/Event.h"

int32_t RemoteMessageGet(IGameServices& services, CNetMessagePtr& message, int32_t channel,
                         uint32_t timeLimitMs, CEvent* const* events, int eventCount)
{
    message.reset();
    const uint32_t start = PlatTickCount();
    for (;;)
    {
        if (services.TakeNetMessage(message, channel))
            return kRemoteMessageTaken;
        if (PlatTickCount() - start > timeLimitMs)
            return kRemoteMessageTimeOut;
        if (eventCount > 0)
        {
            if (WaitForEvents(events, eventCount, kRemoteMessagePollMs) != PLAT_WAIT_TIMEOUT)
                return kRemoteMessageEventSet;
        }
        else
            PlatSleep(kRemoteMessagePollMs);
    }
}
