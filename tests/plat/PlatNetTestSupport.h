#pragma once

// Helpers of the session service's tests: settings that keep each test to itself (its own
// discovery port and application id, loopback only, short timers), a member that records
// what its player receives, bounded waits, and raw sockets that speak the wire by hand.

#include "plat/PlatEvent.h"
#include "plat/PlatNetProviders.h"
#include "plat/PlatNetSession.h"
#include "plat/PlatNetSocket.h"
#include "plat/PlatNetWire.h"
#include "tests/plat/NetTestIds.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

uint16_t NetTestFreePort(); // a TCP port nobody listens on just now

struct SNetReceived
{
    uint32_t from = 0;
    uint32_t to = 0;
    std::vector<uint8_t> bytes;
    bool isSystem = false;
    SPlatNetSystemMessage system;
};

class CNetMember
{
public:
    explicit CNetMember(const SPlatNetSettings& settings,
                        const SPlatNetAddress& address = {PLATNET_PROVIDER_TCPIP, {}});

    EPlatNetResult Host(SPlatNetSessionDesc desc, const std::u16string& name = u"host");
    // Searches until the session shows (at most NET_TEST_DELIVERY_MS), joins it and creates the
    // player unless told not to.
    EPlatNetResult Join(const SPlatNetGuid& application, const SPlatNetGuid& instance,
                        const std::u16string& password = u"", const std::u16string& name = u"guest",
                        bool withPlayer = true);
    EPlatNetResult SendText(uint32_t to, const std::string& text);

    void Pump();
    bool WaitFor(const std::function<bool()>& done, uint32_t ms);
    size_t CountSystem(EPlatNetSystemType type, uint32_t player) const;
    std::vector<std::string> TextsFrom(uint32_t from) const;

    CPlatNetSession session;
    CPlatEvent event{false, false};
    uint32_t player = 0;
    std::vector<SNetReceived> received;
};

// Every session of application the search shows within ms, once at least want are seen.
std::vector<SPlatNetSessionDesc> NetFindSessions(CPlatNetSession& session,
                                                 const SPlatNetGuid& application, uint32_t flags,
                                                 size_t want, uint32_t ms);

// A raw TCP connection for speaking the wire by hand.
class CNetRawLink
{
public:
    bool Connect(uint16_t port);
    bool Write(const std::vector<uint8_t>& bytes);
    // The next whole frame other than PING within ms; false when none came or the link closed.
    bool ReadFrame(std::vector<uint8_t>* frame, uint32_t ms);
    // True when the other side closes the link within ms.
    bool ClosedWithin(uint32_t ms);
    // Connects from fromIp (any address of the loopback network) to the host at port and
    // asks to join the session of application, to be reached at listenPort; reads nothing.
    bool RequestJoin(uint16_t port, const SPlatNetGuid& application, uint16_t listenPort,
                     uint32_t fromIp = PLATNET_IP_LOOPBACK);
    // Asks the host at port to join the session of application and completes the join;
    // true when admitted. The frames the host sent with it stay unread.
    bool JoinAsMember(uint16_t port, const SPlatNetGuid& application);

    CPlatSocket socket;
    CPlatSocket listener;  // where JoinAsMember says it can be reached
    uint32_t memberId = 0; // given by the host's JOIN_ACCEPT

private:
    std::vector<uint8_t> m_in;
};
