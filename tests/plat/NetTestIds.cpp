#include "tests/plat/NetTestIds.h"

#include "plat/PlatNetSocket.h"

#include <chrono>
#include <random>
#include <thread>

namespace
{
std::mt19937& Random()
{
    static std::mt19937 random(std::random_device{}());
    return random;
}
} // namespace

SPlatNetSettings NetTestSettings()
{
    SPlatNetSettings settings;
    settings.loopbackOnly = true;
    // A port the kernel gives, which no other test's fixed or random port can be; a port shared
    // with a test running beside this one takes the searches meant for the other's host.
    settings.discoveryPort = PlatNetFreeUdpPort();
    settings.sessionPort = 0;
    settings.keepAliveMs = 100;
    settings.lostAfterMs = 1000;
    settings.joinTimeoutMs = 2000;
    settings.searchRefreshMs = 200;
    settings.searchForgetMs = 1000;
    settings.searchWaitMs = 400;
    return settings;
}

SPlatNetGuid NetTestGuid()
{
    SPlatNetGuid guid;
    for (uint8_t& byte : guid.bytes)
        byte = static_cast<uint8_t>(Random()());
    return guid;
}

std::string NetGuidHex(const SPlatNetGuid& guid)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : guid.bytes)
    {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 15]);
    }
    return hex;
}

SPlatNetGuid NetGuidFromHex(const std::string& hex)
{
    SPlatNetGuid guid;
    for (size_t i = 0; i < guid.bytes.size() && 2 * i + 1 < hex.size(); ++i)
        guid.bytes[i] = static_cast<uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    return guid;
}

bool NetWaitUntil(const std::function<bool()>& done, uint32_t ms)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
