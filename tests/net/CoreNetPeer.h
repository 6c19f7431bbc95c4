#pragma once

// The test binary run again as a host machine, for the tests that kill it:
//   corenet_tests --corenet-peer DISCOVERY_PORT APPLICATION_HEX
// The peer hosts "Peer room" with host migration, prints "id N" once it is in the session and
// stays until its input closes or 30 s have passed. CCoreNetPeerProcess runs one.

#include "plat/PlatChildProcess.h"
#include "plat/PlatNetTypes.h"

#include <cstdint>
#include <string>

int CoreNetPeerMain(int argc, char** argv);

class CCoreNetPeerProcess
{
public:
    CCoreNetPeerProcess(uint16_t discoveryPort, const SPlatNetGuid& application);
    ~CCoreNetPeerProcess();
    CCoreNetPeerProcess(const CCoreNetPeerProcess&) = delete;
    CCoreNetPeerProcess& operator=(const CCoreNetPeerProcess&) = delete;

    // The node id from its "id N" line; 0 when none came within ms.
    uint32_t WaitId(uint32_t ms);
    void Kill();

private:
    CPlatChildProcess m_child;
    std::string m_output;
};
