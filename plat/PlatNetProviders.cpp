/*
 * Answers which connection types exist and which can be used, from a built-in table of four and a
 * list of fakes registered at run time. PlatNetEnumConnections filters what PlatNetProviders
 * builds, while address kinds are looked up by id. The fakes are shared under g_fakeLock and
 * handed out as copies, so callers hold no reference into the list.
 */
#include "plat/PlatNetProviders.h"

#include <algorithm>
#include <mutex>

namespace
{
// The ids differ only in their last byte. Being constexpr, they are ready before any dynamic
// initializer runs.
constexpr SPlatNetGuid MakeGuid(uint8_t last)
{
    return SPlatNetGuid{{0x4C, 0x58, 0x4E, 0x50, 0x52, 0x4F, 0x56, 0x49, 0x44, 0x45, 0x52, 0x2D,
                         0x01, 0x00, 0x00, last}};
}

const char* const kAbsentOnLinux = "absent on Linux";

std::mutex g_fakeLock;
std::vector<SPlatNetFakeProvider> g_fakes;
} // namespace

const SPlatNetGuid PLATNET_PROVIDER_TCPIP = MakeGuid(1);
const SPlatNetGuid PLATNET_PROVIDER_IPX = MakeGuid(2);
const SPlatNetGuid PLATNET_PROVIDER_SERIAL = MakeGuid(3);
const SPlatNetGuid PLATNET_PROVIDER_MODEM = MakeGuid(4);

std::vector<SPlatNetProviderInfo> PlatNetProviders()
{
    std::vector<SPlatNetProviderInfo> providers{
        {PLATNET_PROVIDER_TCPIP, u"TCP/IP", true, ""},
        {PLATNET_PROVIDER_IPX, u"IPX", false, kAbsentOnLinux},
        {PLATNET_PROVIDER_SERIAL, u"Serial cable", false, kAbsentOnLinux},
        {PLATNET_PROVIDER_MODEM, u"Modem", false, kAbsentOnLinux},
    };
    std::lock_guard lock(g_fakeLock);
    for (const SPlatNetFakeProvider& fake : g_fakes)
        providers.push_back({fake.id, fake.name, true, ""});
    return providers;
}

std::vector<SPlatNetConnection> PlatNetEnumConnections()
{
    std::vector<SPlatNetConnection> connections;
    for (const SPlatNetProviderInfo& provider : PlatNetProviders())
    {
        // The address names the provider and has no elements, so a session initialized with it
        // keeps its default search settings.
        if (provider.present)
            connections.push_back({provider.id, {provider.id, {}}, provider.name});
    }
    return connections;
}

EPlatNetResult PlatNetEnumAddressTypes(const SPlatNetGuid& provider,
                                       std::vector<EPlatNetAddressKind>* kinds)
{
    if (kinds == nullptr)
        return PLATNETERR_INVALIDPARAMS;
    if (provider == PLATNET_PROVIDER_TCPIP)
    {
        *kinds = {PLATNET_ADDRESS_INET, PLATNET_ADDRESS_INETPORT};
        return PLATNET_OK;
    }
    SPlatNetFakeProvider fake;
    // The built-in absent providers end here too, unless a fake is registered under their id.
    if (!PlatNetFindFakeProvider(provider, &fake))
        return PLATNETERR_UNAVAILABLE;
    *kinds = fake.addressKinds;
    return PLATNET_OK;
}

void PlatNetRegisterFakeProvider(const SPlatNetFakeProvider& provider)
{
    std::lock_guard lock(g_fakeLock);
    // Registering an id again replaces its script and moves it to the end of the list.
    std::erase_if(g_fakes,
                  [&](const SPlatNetFakeProvider& fake) { return fake.id == provider.id; });
    g_fakes.push_back(provider);
}

void PlatNetRemoveFakeProviders()
{
    std::lock_guard lock(g_fakeLock);
    g_fakes.clear();
}

// Leaves *provider alone when nothing matches. The caller gets a copy, so a session counting down
// openConnectingRuns does not use up the registered script.
bool PlatNetFindFakeProvider(const SPlatNetGuid& id, SPlatNetFakeProvider* provider)
{
    std::lock_guard lock(g_fakeLock);
    auto found = std::find_if(g_fakes.begin(), g_fakes.end(),
                              [&](const SPlatNetFakeProvider& fake) { return fake.id == id; });
    if (found == g_fakes.end())
        return false;
    *provider = *found;
    return true;
}
