#pragma once

// The test binary run again as a peer machine, for the tests that kill or stop one:
//   platnet_tests --platnet-peer host|join DISCOVERY_PORT APPLICATION_HEX [nomigrate]
// A peer hosts, or joins the first session of the application it finds, prints "id N", then
// reports what its player receives as lines ("create N", "destroy N", "host N",
// "msg FROM TEXT") and obeys "send TEXT" lines on its input. CNetPeerProcess runs one.

#include "plat/PlatChildProcess.h"
#include "plat/PlatNetTypes.h"

#include <cstdint>
#include <string>
#include <vector>

int NetPeerMain(int argc, char** argv);

class CNetPeerProcess
{
public:
    CNetPeerProcess(const std::string& role, uint16_t discoveryPort,
                    const SPlatNetGuid& application, bool migrate = true);
    CNetPeerProcess(const CNetPeerProcess&) = delete;
    CNetPeerProcess& operator=(const CNetPeerProcess&) = delete;

    // True when the peer printed line (now or within ms).
    bool WaitLine(const std::string& line, uint32_t ms);
    size_t Count(const std::string& line);
    // The player id from its "id N" line; 0 when none came within 5 s.
    uint32_t Id();
    void Send(const std::string& command);
    void Signal(EPlatChildSignal signal);

private:
    void ReadAvailable();

    CPlatChildProcess m_process;
    std::string m_partial;
    std::vector<std::string> m_lines;
};
