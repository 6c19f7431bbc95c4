#pragma once

#include <cstdint>

// The session service's settings, in one place. The defaults come from the environment once
// per process: LEXAVANT_NET_DISCOVERY_PORT (UDP port on which hosts answer searches),
// LEXAVANT_NET_SESSION_PORT (TCP port a host listens on first), and LEXAVANT_NET_LOOPBACK_ONLY
// (set by ./test: nothing is sent outside 127.0.0.0/8 and datagrams from outside it are
// dropped). Tests give each session its own copy to keep parallel runs apart.
struct SPlatNetSettings
{
    uint16_t discoveryPort = 29460;
    uint16_t sessionPort = 29461; // a host falls back to any free port when this one is taken
    bool loopbackOnly = false;
    uint32_t keepAliveMs = 1000;     // every link is pinged this often
    uint32_t lostAfterMs = 5000;     // a member silent this long has left
    uint32_t joinTimeoutMs = 5000;   // the whole of a join, host and every member
    uint32_t searchRefreshMs = 1000; // an asynchronous search asks again this often
    uint32_t searchForgetMs = 3000;  // a found session not heard from this long is dropped
    uint32_t searchWaitMs = 1000;    // a search without PLATNET_ENUM_ASYNC listens this long
    uint32_t lobbyTimeoutMs = 30000; // a lobby join gives up when the host never listens
    uint64_t idSeed = 0;             // nonzero: player ids and instances repeat from run to run
};

// The process's defaults, read from the environment on first use.
const SPlatNetSettings& PlatNetDefaultSettings();

// True for 127.0.0.0/8; the address is in host byte order.
bool PlatNetIsLoopback(uint32_t ipv4);
