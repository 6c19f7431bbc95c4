#pragma once

// What every network test needs to keep to itself and to wait without hanging: service
// settings of its own (a discovery port the kernel gives, loopback only, short timers), a random
// application id and its hex form for a peer process's command line, and a bounded wait.

#include "plat/PlatNetSettings.h"
#include "plat/PlatNetTypes.h"

#include <cstdint>
#include <functional>
#include <string>

SPlatNetSettings NetTestSettings();
SPlatNetGuid NetTestGuid();
std::string NetGuidHex(const SPlatNetGuid& guid);
SPlatNetGuid NetGuidFromHex(const std::string& hex);

// How long a test waits for what the loopback network delivers. A wait ends as soon as its
// condition holds, so only a failing test waits this long; it is generous because the tests run
// beside many others on loaded machines.
constexpr uint32_t NET_TEST_DELIVERY_MS = 10000;

// Polls done every 10 ms for at most ms; true as soon as it holds.
bool NetWaitUntil(const std::function<bool()>& done, uint32_t ms);
