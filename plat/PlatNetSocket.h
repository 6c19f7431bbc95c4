#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The socket calls of the session service: descriptors that close themselves, TCP and UDP
// set-up, the machine's IPv4 addresses and broadcast addresses, name resolution, and the
// bounded, cancellable waits of a join. IPv4 addresses are in host byte order.

class CPlatSocket
{
public:
    CPlatSocket() = default;
    explicit CPlatSocket(int fd) : m_fd(fd) {}
    CPlatSocket(CPlatSocket&& other) noexcept : m_fd(other.Release()) {}
    CPlatSocket& operator=(CPlatSocket&& other) noexcept;
    CPlatSocket(const CPlatSocket&) = delete;
    CPlatSocket& operator=(const CPlatSocket&) = delete;
    ~CPlatSocket() { Close(); }

    int Fd() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    int Release();
    void Close();

private:
    int m_fd = -1;
};

// An eventfd that wakes a poll loop.
class CPlatNetWake
{
public:
    CPlatNetWake();
    int Fd() const { return m_socket.Fd(); }
    void Signal();
    void Drain();
    bool IsSignalled() const; // without taking the signal

private:
    CPlatSocket m_socket;
};

constexpr uint32_t PLATNET_IP_ANY = 0;
constexpr uint32_t PLATNET_IP_LOOPBACK = 0x7F000001;
constexpr uint32_t PLATNET_IP_LOOPBACK_BROADCAST = 0x7FFFFFFF;

// A non-blocking TCP listener on port (any free port when it is 0 or taken and fallback is
// set); the port it got goes to boundPort.
CPlatSocket PlatNetListen(uint32_t ip, uint16_t port, bool fallback, uint16_t* boundPort);

// A non-blocking UDP socket. reuse lets several hosts of one machine share the discovery
// port, and all of them hear a broadcast.
CPlatSocket PlatNetOpenUdp(uint32_t ip, uint16_t port, bool reuse);

// A UDP port no socket of this machine holds just now, from the kernel's ephemeral range: no
// fixed or randomly picked port of another program is it. 0 when none could be had.
uint16_t PlatNetFreeUdpPort();

CPlatSocket PlatNetAccept(int listener, uint32_t* peerIp);

enum EPlatNetWait
{
    PLATNET_WAIT_READY,
    PLATNET_WAIT_TIMEOUT,
    PLATNET_WAIT_CANCELLED,
    PLATNET_WAIT_FAILED,
    PLATNET_WAIT_REFUSED, // nobody listens at the address
};

// Starts connecting without waiting: READY when connected at once, TIMEOUT while it goes on
// (the socket becomes writable when it ends; PlatNetConnectResult tells how), else why not.
// From fromIp, one of this machine's addresses, unless it is PLATNET_IP_ANY.
EPlatNetWait PlatNetConnectStart(uint32_t ip, uint16_t port, CPlatSocket* socket,
                                 uint32_t fromIp = PLATNET_IP_ANY);
EPlatNetWait PlatNetConnectResult(int fd);

// Connects within timeoutMs unless the cancel descriptor becomes readable first.
EPlatNetWait PlatNetConnect(uint32_t ip, uint16_t port, int cancelFd, uint32_t timeoutMs,
                            CPlatSocket* socket);

// Waits until fd can be read (or written) within timeoutMs, or the cancel descriptor fires.
EPlatNetWait PlatNetWaitFor(int fd, bool forWrite, int cancelFd, uint32_t timeoutMs);

// The machine's IPv4 addresses that are up; only 127.0.0.1 in loopback-only mode.
std::vector<uint32_t> PlatNetLocalAddresses(bool loopbackOnly);
// Where a search is broadcast: the loopback network, then each IPv4 interface's broadcast
// address unless loopback-only.
std::vector<uint32_t> PlatNetBroadcastAddresses(bool loopbackOnly);

// Dotted IPv4 or a name resolved to IPv4; false when neither works. Without lookup no name
// server is asked: only dotted addresses and "localhost" resolve.
bool PlatNetResolve(const std::string& text, bool lookup, uint32_t* ip);
std::string PlatNetIpText(uint32_t ip);

bool PlatNetSendTo(int fd, uint32_t ip, uint16_t port, const std::vector<uint8_t>& bytes);
// One datagram of at most limit bytes (a longer one comes cut, one byte past limit), without
// waiting, with its sender; false when none is there. refused: an earlier send was refused.
bool PlatNetReceiveFrom(int fd, size_t limit, std::vector<uint8_t>* bytes, uint32_t* ip,
                        uint16_t* port, bool* refused);

// Sends bytes on a connected TCP socket and closes it, the bytes and the close arriving
// together; false when the bytes did not all go.
bool PlatNetSendLast(CPlatSocket* socket, const std::vector<uint8_t>& bytes);

// One send or receive on a connected TCP socket, without waiting and without SIGPIPE: the
// bytes moved, 0 when nothing could move yet, -1 when the link is closed or broken.
int64_t PlatNetSendSome(int fd, const void* bytes, size_t size);
int64_t PlatNetReceiveSome(int fd, void* buffer, size_t size);
