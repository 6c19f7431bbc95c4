#pragma once

#include "plat/PlatNetResult.h"
#include "plat/PlatNetTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// The registry of connection providers. TCP/IP is the one offered on Linux; IPX, serial
// cable and modem are known by name and reported absent. Tests register fake providers,
// scripted so that the networking library's code for the other connection types runs: a fake
// provider's sessions are carried over loopback TCP whatever the type says.

extern const SPlatNetGuid PLATNET_PROVIDER_TCPIP;
extern const SPlatNetGuid PLATNET_PROVIDER_IPX;
extern const SPlatNetGuid PLATNET_PROVIDER_SERIAL;
extern const SPlatNetGuid PLATNET_PROVIDER_MODEM;

struct SPlatNetProviderInfo
{
    SPlatNetGuid id;
    std::u16string name;
    bool present = false;
    std::string absence; // why an absent provider is absent
};

// One offered connection: its provider, the address that selects it and its name.
struct SPlatNetConnection
{
    SPlatNetGuid provider;
    SPlatNetAddress address;
    std::u16string name;
};

// What a fake provider does; every field has a harmless default.
struct SPlatNetFakeProvider
{
    SPlatNetGuid id;
    std::u16string name;
    std::vector<EPlatNetAddressKind> addressKinds;
    bool initializeFails = false;                      // InitializeConnection answers UNAVAILABLE
    std::vector<SPlatNetAddressElement> playerAddress; // GetPlayerAddress of the local player
    uint32_t openConnectingRuns = 0;                   // Open answers CONNECTING this often first
    bool openTimesOut = false;                         // then Open answers TIMEOUT
    uint32_t searchConnectingRuns = 0; // EnumSessions answers CONNECTING this often first
    uint32_t maxBufferSize = 0;        // GetCaps; 0: as TCP/IP
};

// Every provider known, present or not, in a fixed order (fakes last).
std::vector<SPlatNetProviderInfo> PlatNetProviders();

// The connections offered: present providers only.
std::vector<SPlatNetConnection> PlatNetEnumConnections();

// The address kinds a provider's addresses are made of; UNAVAILABLE for an absent provider.
EPlatNetResult PlatNetEnumAddressTypes(const SPlatNetGuid& provider,
                                       std::vector<EPlatNetAddressKind>* kinds);

void PlatNetRegisterFakeProvider(const SPlatNetFakeProvider& provider);
void PlatNetRemoveFakeProviders();
// The script of a registered fake provider; false when the id is not one.
bool PlatNetFindFakeProvider(const SPlatNetGuid& id, SPlatNetFakeProvider* provider);
