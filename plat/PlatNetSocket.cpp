/*
 * Wraps the Linux socket calls for IPv4, so that callers hold descriptors that close themselves
 * and see addresses and ports in host byte order; the swap to network order stays in here. Sockets
 * created here are non-blocking and close-on-exec, and PlatNetListen and PlatNetOpenUdp answer a
 * failure with a closed CPlatSocket. An outgoing connection runs in a fixed order:
 * PlatNetConnectStart, a wait until the socket is writable, then PlatNetConnectResult.
 * PlatNetConnect does all three, with PlatNetWaitFor as the wait that a readable cancel descriptor
 * cuts short.
 */
#include "plat/PlatNetSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace
{
sockaddr_in SocketAddress(uint32_t ip, uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(ip);
    address.sin_port = htons(port);
    return address;
}

// The result is dropped: an option that cannot be set leaves the socket with its default
// behaviour.
void SetOption(int fd, int level, int name)
{
    int on = 1;
    setsockopt(fd, level, name, &on, sizeof on);
}

// Asks the kernel, since a socket bound to port 0 learns its real port only from the bind. Gives 0
// when the query fails, as the address starts zeroed.
uint16_t BoundPort(int fd)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

bool Bind(int fd, uint32_t ip, uint16_t port)
{
    sockaddr_in address = SocketAddress(ip, port);
    return bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}
} // namespace

CPlatSocket& CPlatSocket::operator=(CPlatSocket&& other) noexcept
{
    // Without this test a self-assignment would close the descriptor and then take -1 from itself.
    if (this != &other)
    {
        Close();
        m_fd = other.Release();
    }
    return *this;
}

// Passes ownership to the caller, who must now close the descriptor; the -1 left behind turns the
// destructor's Close into a no-op.
int CPlatSocket::Release()
{
    int fd = m_fd;
    m_fd = -1;
    return fd;
}

void CPlatSocket::Close()
{
    // 0 is a valid descriptor, so only negative values mean none. Resetting to -1 makes a second
    // Close harmless and keeps it from closing a reused number.
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

// Non-blocking so that Drain returns at once when no signal is pending.
CPlatNetWake::CPlatNetWake() : m_socket(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

void CPlatNetWake::Signal()
{
    // An eventfd adds up what is written: three Signals before a Drain leave 3, and the single
    // read takes it back to 0. Signals therefore merge, and a woken loop must look for all its
    // work, not for one item per wake.
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(m_socket.Fd(), &one, sizeof one);
}

void CPlatNetWake::Drain()
{
    uint64_t count = 0;
    [[maybe_unused]] ssize_t got = read(m_socket.Fd(), &count, sizeof count);
}

bool CPlatNetWake::IsSignalled() const
{
    pollfd entry{m_socket.Fd(), POLLIN, 0};
    // A timeout of 0 only looks; the counter stays set until Drain.
    return poll(&entry, 1, 0) == 1;
}

CPlatSocket PlatNetListen(uint32_t ip, uint16_t port, bool fallback, uint16_t* boundPort)
{
    CPlatSocket socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.IsOpen())
        return socket;
    // Must come before the bind. It lets a restarted host take its port again while old
    // connections on it are still in TIME_WAIT.
    SetOption(socket.Fd(), SOL_SOCKET, SO_REUSEADDR);
    // With fallback, a failed bind to 29461 is tried again with port 0, which means any free port.
    // When port was 0 already, the first bind asked for just that, so a second try is pointless.
    if (!Bind(socket.Fd(), ip, port) && !(fallback && port != 0 && Bind(socket.Fd(), ip, 0)))
        return CPlatSocket();
    if (listen(socket.Fd(), 16) != 0)
        return CPlatSocket();
    *boundPort = BoundPort(socket.Fd());
    return socket;
}

CPlatSocket PlatNetOpenUdp(uint32_t ip, uint16_t port, bool reuse)
{
    CPlatSocket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.IsOpen())
        return socket;
    if (reuse)
        SetOption(socket.Fd(), SOL_SOCKET, SO_REUSEADDR);
    // Linux refuses to send to a broadcast address from a socket without this option.
    SetOption(socket.Fd(), SOL_SOCKET, SO_BROADCAST);
    if (!Bind(socket.Fd(), ip, port))
        return CPlatSocket();
    return socket;
}

uint16_t PlatNetFreeUdpPort()
{
    // The probe socket closes on return, so the port is known to be free only at that moment.
    CPlatSocket socket = PlatNetOpenUdp(PLATNET_IP_ANY, 0, false);
    return socket.IsOpen() ? BoundPort(socket.Fd()) : 0;
}

CPlatSocket PlatNetAccept(int listener, uint32_t* peerIp)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    // On Linux an accepted socket does not inherit the listener's non-blocking mode, so both flags
    // are asked for again. peerIp is written only when a connection was taken.
    CPlatSocket socket(accept4(listener, reinterpret_cast<sockaddr*>(&address), &size,
                               SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (socket.IsOpen())
    {
        // Small frames go out at once instead of waiting for earlier bytes to be acknowledged.
        SetOption(socket.Fd(), IPPROTO_TCP, TCP_NODELAY);
        *peerIp = ntohl(address.sin_addr.s_addr);
    }
    return socket;
}

EPlatNetWait PlatNetWaitFor(int fd, bool forWrite, int cancelFd, uint32_t timeoutMs)
{
    pollfd entries[2] = {{fd, static_cast<short>(forWrite ? POLLOUT : POLLIN), 0},
                         {cancelFd, POLLIN, 0}};
    // The deadline is fixed once, so an interrupted poll goes on with what is left: a signal 1200
    // ms into a 5000 ms wait leaves 3800 ms. The steady clock ignores changes to the system time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Also ends the wait after a poll that timed out, which falls through the checks below and
        // comes back here. A timeoutMs of 0 returns without polling at all.
        if (left.count() <= 0)
            return PLATNET_WAIT_TIMEOUT;
        // A negative cancelFd means the wait cannot be cancelled; only the first entry is polled.
        int ready = poll(entries, cancelFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return PLATNET_WAIT_FAILED;
        // Looked at before fd, so cancelling wins when both are ready.
        if (cancelFd >= 0 && entries[1].revents != 0)
            return PLATNET_WAIT_CANCELLED;
        // Errors and hang-ups count as ready too, so READY says only that a call on fd will not
        // wait, not that it will succeed.
        if (entries[0].revents != 0)
            return PLATNET_WAIT_READY;
    }
}

// Assigning to *socket closes whatever it held. After a failed bind or connect it still owns the
// new descriptor, so an open socket is no sign of success; the return value is.
EPlatNetWait PlatNetConnectStart(uint32_t ip, uint16_t port, CPlatSocket* socket, uint32_t fromIp)
{
    *socket = CPlatSocket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket->IsOpen())
        return PLATNET_WAIT_FAILED;
    SetOption(socket->Fd(), IPPROTO_TCP, TCP_NODELAY);
    // Port 0 fixes only the source address and leaves the source port to the kernel.
    sockaddr_in from = SocketAddress(fromIp, 0);
    if (fromIp != PLATNET_IP_ANY &&
        bind(socket->Fd(), reinterpret_cast<sockaddr*>(&from), sizeof from) != 0)
        return PLATNET_WAIT_FAILED;
    sockaddr_in address = SocketAddress(ip, port);
    if (connect(socket->Fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return PLATNET_WAIT_READY;
    if (errno == EINPROGRESS)
        return PLATNET_WAIT_TIMEOUT;
    return errno == ECONNREFUSED ? PLATNET_WAIT_REFUSED : PLATNET_WAIT_FAILED;
}

// Call it only once the socket has become writable: while the connection is still being made there
// is no error yet, and that reads as READY. Fetching SO_ERROR also clears it, so the outcome can
// be had once.
EPlatNetWait PlatNetConnectResult(int fd)
{
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return PLATNET_WAIT_FAILED;
    if (error == 0)
        return PLATNET_WAIT_READY;
    return error == ECONNREFUSED ? PLATNET_WAIT_REFUSED : PLATNET_WAIT_FAILED;
}

bool PlatNetSendLast(CPlatSocket* socket, const std::vector<uint8_t>& bytes)
{
    // Held back by the kernel until the close, so that the bytes leave with it.
    const bool sent = send(socket->Fd(), bytes.data(), bytes.size(), MSG_MORE | MSG_NOSIGNAL) ==
                      static_cast<ssize_t>(bytes.size());
    // Closes whether or not the send worked; a partial send counts as a failure and is not
    // continued.
    socket->Close();
    return sent;
}

EPlatNetWait PlatNetConnect(uint32_t ip, uint16_t port, int cancelFd, uint32_t timeoutMs,
                            CPlatSocket* socket)
{
    EPlatNetWait started = PlatNetConnectStart(ip, port, socket);
    // TIMEOUT here means still connecting; every other value is already the final answer.
    if (started != PLATNET_WAIT_TIMEOUT)
        return started;
    EPlatNetWait wait = PlatNetWaitFor(socket->Fd(), true, cancelFd, timeoutMs);
    if (wait != PLATNET_WAIT_READY)
        return wait;
    return PlatNetConnectResult(socket->Fd());
}

std::vector<uint32_t> PlatNetLocalAddresses(bool loopbackOnly)
{
    std::vector<uint32_t> addresses;
    ifaddrs* list = nullptr;
    if (!loopbackOnly && getifaddrs(&list) == 0)
    {
        for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
        {
            if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
                (entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0)
                continue;
            addresses.push_back(
                ntohl(reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr));
        }
        freeifaddrs(list);
    }
    // Added last and unconditionally, so the list is never empty, even when getifaddrs fails.
    addresses.push_back(PLATNET_IP_LOOPBACK);
    return addresses;
}

std::vector<uint32_t> PlatNetBroadcastAddresses(bool loopbackOnly)
{
    std::vector<uint32_t> addresses{PLATNET_IP_LOOPBACK_BROADCAST};
    ifaddrs* list = nullptr;
    if (loopbackOnly || getifaddrs(&list) != 0)
        return addresses;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        // The broadcast flag must be tested before ifa_broadaddr is used: on a point-to-point link
        // the same field holds the far end's address.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_BROADCAST) == 0 ||
            entry->ifa_broadaddr == nullptr)
            continue;
        uint32_t broadcast =
            ntohl(reinterpret_cast<sockaddr_in*>(entry->ifa_broadaddr)->sin_addr.s_addr);
        // Two addresses on one subnet share a broadcast address; listing it twice would send each
        // search there twice.
        if (std::find(addresses.begin(), addresses.end(), broadcast) == addresses.end())
            addresses.push_back(broadcast);
    }
    freeifaddrs(list);
    return addresses;
}

bool PlatNetResolve(const std::string& text, bool lookup, uint32_t* ip)
{
    in_addr numeric{};
    // Dotted addresses and localhost are settled first, so they work without lookup and never wait
    // for a name server.
    if (inet_pton(AF_INET, text.c_str(), &numeric) == 1)
    {
        *ip = ntohl(numeric.s_addr);
        return true;
    }
    if (strcasecmp(text.c_str(), "localhost") == 0)
    {
        *ip = PLATNET_IP_LOOPBACK;
        return true;
    }
    if (!lookup)
        return false;
    addrinfo hints{};
    // Restricting the answer to IPv4 is what makes the cast to sockaddr_in below valid. The first
    // address found is used.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (text.empty() || getaddrinfo(text.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    *ip = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return true;
}

std::string PlatNetIpText(uint32_t ip)
{
    in_addr address{htonl(ip)};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

bool PlatNetSendTo(int fd, uint32_t ip, uint16_t port, const std::vector<uint8_t>& bytes)
{
    sockaddr_in address = SocketAddress(ip, port);
    return sendto(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL,
                  reinterpret_cast<sockaddr*>(&address),
                  sizeof address) == static_cast<ssize_t>(bytes.size());
}

bool PlatNetReceiveFrom(int fd, size_t limit, std::vector<uint8_t>* bytes, uint32_t* ip,
                        uint16_t* port, bool* refused)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    // With a limit of 512 the buffer takes 513 bytes, so an overlong datagram shows as 513 instead
    // of passing for a full one of 512. After a false return the buffer holds no datagram.
    bytes->resize(limit + 1);
    ssize_t count = recvfrom(fd, bytes->data(), bytes->size(), MSG_DONTWAIT,
                             reinterpret_cast<sockaddr*>(&address), &size);
    *refused = count < 0 && errno == ECONNREFUSED;
    if (count < 0)
        return false;
    bytes->resize(static_cast<size_t>(count));
    *ip = ntohl(address.sin_addr.s_addr);
    *port = ntohs(address.sin_port);
    return true;
}

int64_t PlatNetSendSome(int fd, const void* bytes, size_t size)
{
    ssize_t count = send(fd, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (count < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
    return count;
}

int64_t PlatNetReceiveSome(int fd, void* buffer, size_t size)
{
    ssize_t count = recv(fd, buffer, size, MSG_DONTWAIT);
    if (count < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
    // recv gives 0 when the peer has closed its side, which must not look like the 0 for nothing
    // yet. A size of 0 would read as a closed link too, so callers need room in the buffer.
    return count == 0 ? -1 : count;
}
