/*
 * Reads the network settings from environment variables once, falling back to the defaults for
 * unusable ports, and tests for loopback addresses.
 */
#include "plat/PlatNetSettings.h"

#include <cstdlib>
#include <cstring>

namespace
{
uint16_t PortFromEnvironment(const char* name, uint16_t fallback)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 10);
    // The whole text must be a number from 1 to 65535: "80a", "0" and "70000" all give the
    // fallback.
    if (*end != '\0' || value == 0 || value > 65535)
        return fallback;
    return static_cast<uint16_t>(value);
}

SPlatNetSettings SettingsFromEnvironment()
{
    SPlatNetSettings settings;
    settings.discoveryPort =
        PortFromEnvironment("LEXAVANT_NET_DISCOVERY_PORT", settings.discoveryPort);
    settings.sessionPort = PortFromEnvironment("LEXAVANT_NET_SESSION_PORT", settings.sessionPort);
    const char* loopback = std::getenv("LEXAVANT_NET_LOOPBACK_ONLY");
    // Anything but an empty value or "0" turns this on, even "false".
    settings.loopbackOnly =
        loopback != nullptr && *loopback != '\0' && std::strcmp(loopback, "0") != 0;
    return settings;
}
} // namespace

const SPlatNetSettings& PlatNetDefaultSettings()
{
    // Built on the first call; later environment changes have no effect.
    static const SPlatNetSettings settings = SettingsFromEnvironment();
    return settings;
}

bool PlatNetIsLoopback(uint32_t ipv4)
{
    return (ipv4 >> 24) == 127;
}
