#pragma once

#include "wordgame/GameServices.h"

#include <cstdint>

class CEvent;

constexpr int32_t kRemoteMessageTaken = 0;
constexpr int32_t kRemoteMessageTimeOut = 1;
constexpr int32_t kRemoteMessageEventSet = 2;
constexpr uint32_t kRemoteMessagePollMs = 20;

// Waits for the next message of the channel: polls the mailbox every 20 ms, or waits up to
// 20 ms on the events between polls when there are any. The time limit compares without sign,
// so 0xFFFFFFFF never expires. The caller owns the message taken.
int32_t RemoteMessageGet(IGameServices& services, CNetMessagePtr& message, int32_t channel,
                         uint32_t timeLimitMs, CEvent* const* events, int eventCount);
