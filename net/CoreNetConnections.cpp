/*
 * Builds the list of usable connections and turns a chosen entry, with the caller's data, into a
 * service address for the session object. EnumerateConnections hands what the service offers to
 * ProbeConnection, which stores through AddEntry what Probe could open. SelectConnection first
 * leaves a running session, then remembers the index and a copy of the data, and lets Connect
 * build the address and initialise the session object. Restart replays the selection from that
 * remembered copy. Kill ends the worker thread before it lets go of the session object.
 */
#include "net/CoreNetEngine.h"

#include "plat/PlatNetProviders.h"

#include <algorithm>
#include <cstring>
#include <new>

// The connection manager's connection types: finding them at start-up (each offered
// connection is probed with a short "Temp" session) and selecting one.

namespace
{
// Must stay ordered from fastest to slowest: ProbeConnection stops at the first rate that opens.
// If 256000 and 128000 fail and 115200 works, the port is listed with 115200.
const uint32_t kBaudRates[] = {256000, 128000, 115200, 57600, 56000, 38400, 19200, 14400,
                               9600,   4800,   2400,   1200,  600,   300,   110};

// The number of bytes SelectConnection reads from the caller's data. It is 0 for IPX and for
// unknown types, so nothing is read for those.
uint32_t DataSizeOfType(uint32_t type)
{
    switch (type)
    {
    case CORENET_CONNECTION_TCPIP:
        return sizeof(CoreNetTcpIpData);
    case CORENET_CONNECTION_SERIAL:
        return sizeof(CoreNetSerialData);
    case CORENET_CONNECTION_MODEM:
        return sizeof(CoreNetModemData);
    default:
        return 0;
    }
}

// Code 0 gives one stop bit and 1 gives one and a half; 2 and all higher codes give two.
EPlatNetStopBits StopBits(uint32_t code)
{
    return code == 0 ? PLATNET_STOPBITS_ONE
                     : (code == 1 ? PLATNET_STOPBITS_ONE_AND_HALF : PLATNET_STOPBITS_TWO);
}

// An unknown code is not an error; it means no parity, just as code 0 does.
EPlatNetParity Parity(uint32_t code)
{
    switch (code)
    {
    case 1:
        return PLATNET_PARITY_ODD;
    case 2:
        return PLATNET_PARITY_EVEN;
    case 3:
        return PLATNET_PARITY_MARK;
    default:
        return PLATNET_PARITY_NONE;
    }
}

EPlatNetFlowControl FlowControl(uint32_t code)
{
    switch (code)
    {
    case 1:
        return PLATNET_FLOW_DTR;
    case 2:
        return PLATNET_FLOW_RTS;
    case 3:
        return PLATNET_FLOW_RTSDTR;
    case 4:
        return PLATNET_FLOW_XONXOFF;
    default:
        return PLATNET_FLOW_NONE;
    }
}

// Both the probing and BuildAddress go through this function, so a port is later opened with the
// same translation of codes it was probed with.
SPlatNetAddressElement ComPortElement(const CoreNetSerialData& data)
{
    SPlatNetAddressElement element;
    element.kind = PLATNET_ADDRESS_COMPORT;
    element.comPort = {data.port, data.baudRate, StopBits(data.stopBits), Parity(data.parity),
                       FlowControl(data.flowControl)};
    return element;
}
} // namespace

CCoreNetConnectionManager::CCoreNetConnectionManager(CCoreNetEngine& engine) : m_engine(engine) {}

CCoreNetConnectionManager::~CCoreNetConnectionManager()
{
    // The worker hosts or joins on behalf of this manager, so it has to end before Reset clears
    // the fields it may be using.
    m_worker.Join();
    Reset(true);
}

// Replaces the session object. The old one is destroyed before the new one is made, so after a
// failure m_session is null, not the former object.
uint32_t CCoreNetConnectionManager::CreateSessionObject()
{
    m_session.reset();
    m_session.reset(new (std::nothrow) CPlatNetSession(m_engine.NetSettings()));
    if (m_session == nullptr)
    {
        m_engine.Log("Failed to create DirectPlay instance.");
        return CORENET_SYSTEMOBJECTFAILED;
    }
    return CORENET_OK;
}

uint32_t CCoreNetConnectionManager::Initialize(const CoreNetInitRecord* record)
{
    if (record == nullptr)
    {
        m_engine.Log("Invalid initialization structure specified.");
        return CORENET_INVALIDARGUMENT;
    }
    Reset(true);
    uint32_t result = CreateSessionObject();
    if (result != CORENET_OK)
        return result;
    // In a lobby start the result of LobbyLaunch becomes the result of the whole setup. Any value
    // other than CORENET_OK makes the engine skip the enumeration of connections.
    if (record->sessionOptions != nullptr && record->sessionOptions->useLobby != 0)
    {
        m_host.maxNodes = record->sessionOptions->maxNodes;
        m_host.hostMigration = record->sessionOptions->hostMigration;
        return LobbyLaunch();
    }
    return CORENET_OK;
}

// Both blocks came from the engine's Alloc and must return through its Free. They are set to null
// so that a repeated call frees nothing twice.
void CCoreNetConnectionManager::FreeEntry(SEntry* entry)
{
    m_engine.Free(entry->entry.data);
    m_engine.Free(entry->entry.provider);
    entry->entry.data = nullptr;
    entry->entry.provider = nullptr;
}

// Puts the session fields back to their starting values. With clearConnections false the probed
// list is kept, so the connections need not be probed again.
void CCoreNetConnectionManager::Reset(bool clearConnections)
{
    m_joinable = 1;
    m_host = {};
    m_join = {};
    if (clearConnections)
    {
        // The entries hold raw blocks that clear() alone would not release, so each one is freed
        // first.
        for (std::unique_ptr<SEntry>& entry : m_connections)
            FreeEntry(entry.get());
        m_connections.clear();
    }
    // 0xFF stands for no selection; with a list shorter than that, Connection(0xFF) is out of
    // range and GetSelectedConnection returns null.
    m_selected = 0xFF;
    m_selectedData.clear();
    std::lock_guard lock(m_sessionListLock);
    m_sessionList.clear();
}

// The entries sit behind unique_ptr, so a pointer handed out here stays good when the list grows.
// It ends when the list is cleared.
const CoreNetConnectionEntry* CCoreNetConnectionManager::Connection(uint32_t index) const
{
    return index < m_connections.size() ? &m_connections[index]->entry : nullptr;
}

const CoreNetConnectionEntry* CCoreNetConnectionManager::GetSelectedConnection() const
{
    return Connection(m_selected);
}

// Stores one usable connection with its own copies of the provider id and data. If memory runs
// out, the entry is dropped without an error and the list is simply one shorter.
void CCoreNetConnectionManager::AddEntry(uint32_t type, const SPlatNetGuid& provider,
                                         uint32_t maxMessageSize, const void* data, uint32_t size)
{
    auto entry = std::make_unique<SEntry>();
    entry->provider = provider;
    entry->entry.type = type;
    entry->entry.maxMessageSize = maxMessageSize;
    entry->entry.provider = static_cast<uint8_t*>(m_engine.Alloc(16));
    if (entry->entry.provider == nullptr)
        return;
    std::memcpy(entry->entry.provider, provider.bytes.data(), 16);
    entry->entry.providerSize = 16;
    // IPX passes size 0, which leaves the data pointer null and dataSize 0.
    if (size != 0)
    {
        entry->entry.data = m_engine.Alloc(size);
        if (entry->entry.data == nullptr)
        {
            FreeEntry(entry.get());
            return;
        }
        std::memcpy(entry->entry.data, data, size);
        entry->entry.dataSize = size;
    }
    m_connections.push_back(std::move(entry));
}

// Tries an address on a session object of its own, so m_session is not touched. The outputs count
// only when this returns true: elements may be filled even when the capability query fails
// afterwards.
bool CCoreNetConnectionManager::Probe(const SPlatNetAddress& address, SPlatNetCaps* caps,
                                      std::vector<SPlatNetAddressElement>* elements)
{
    CPlatNetSession probe(m_engine.NetSettings());
    if (probe.InitializeConnection(address) != PLATNET_OK)
        return false;
    // IPX is judged by its capabilities alone, without opening a session, so elements stays as it
    // was and the caller must not rely on it.
    if (address.provider == PLATNET_PROVIDER_IPX)
        return probe.GetCaps(caps) == PLATNET_OK;
    SPlatNetSessionDesc desc;
    std::memcpy(desc.application.bytes.data(), m_engine.Init().application, 16);
    desc.name = u"Temp";
    desc.maxPlayers = 1;
    if (probe.Open(desc, PLATNET_OPEN_CREATE | PLATNET_OPEN_RETURNSTATUS) != PLATNET_OK)
        return false;
    CPlatEvent event(false, false);
    uint32_t player = 0;
    bool worked = false;
    // The trial player is there for its address: the elements of that address name the adapters or
    // modems that ProbeConnection lists.
    if (probe.CreatePlayer(u"", nullptr, 0, &event, &player) == PLATNET_OK)
    {
        SPlatNetAddress playerAddress;
        worked = probe.GetPlayerAddress(player, &playerAddress) == PLATNET_OK &&
                 probe.GetCaps(caps) == PLATNET_OK;
        elements->assign(playerAddress.elements.begin(), playerAddress.elements.end());
        probe.DestroyPlayer(player);
    }
    probe.Close();
    return worked;
}

// Tests one service connection for the types asked for in the init record's flags. A single
// connection can yield several entries, or none.
void CCoreNetConnectionManager::ProbeConnection(const SPlatNetConnection& connection)
{
    uint32_t flags = m_engine.Init().connectionTypes;
    SPlatNetCaps caps;
    std::vector<SPlatNetAddressElement> elements;
    if ((flags & CORENET_LOOK_FOR_IPX) != 0 && connection.provider == PLATNET_PROVIDER_IPX)
    {
        if (Probe(connection.address, &caps, &elements))
        {
            AddEntry(CORENET_CONNECTION_IPX, connection.provider, caps.maxBufferSize, nullptr, 0);
            m_engine.Log("Found IPX support.");
        }
        return;
    }
    // A provider may support several address kinds, and each kind is tested by itself; a failed
    // probe moves on to the next one.
    std::vector<EPlatNetAddressKind> kinds;
    EPlatNetResult result = PlatNetEnumAddressTypes(connection.provider, &kinds);
    if (result != PLATNET_OK)
    {
        m_engine.Log("Failed to enum address types for %s - %s",
                     CoreNetNarrow(connection.name.c_str(), connection.name.size()).c_str(),
                     CoreNetResultText(result));
        return;
    }
    for (EPlatNetAddressKind kind : kinds)
    {
        if (kind == PLATNET_ADDRESS_COMPORT && (flags & CORENET_LOOK_FOR_SERIAL) != 0)
        {
            // Up to 60 probes in the worst case: 4 ports with 15 rates each.
            for (uint32_t port = 1; port <= 4; ++port)
                for (uint32_t baud : kBaudRates)
                {
                    // The structure that is probed is also the one stored, so the settings offered
                    // to the caller are ones that have opened.
                    CoreNetSerialData data{port, baud, 0, 0, 4};
                    SPlatNetAddress address{connection.provider, {ComPortElement(data)}};
                    if (!Probe(address, &caps, &elements))
                        continue;
                    AddEntry(CORENET_CONNECTION_SERIAL, connection.provider, caps.maxBufferSize,
                             &data, sizeof data);
                    m_engine.Log("Found COM Port %u Baud %u", port, baud);
                    // Leaves only the loop over the rates; the next port is still tried.
                    break;
                }
        }
        else if (kind == PLATNET_ADDRESS_INET && (flags & CORENET_LOOK_FOR_TCPIP) != 0)
        {
            if (!Probe(connection.address, &caps, &elements))
                continue;
            // One probe can report several addresses, and each becomes an entry: a machine with
            // two adapters gets two TCP/IP entries from a single trial session.
            for (const SPlatNetAddressElement& element : elements)
            {
                if (element.kind != PLATNET_ADDRESS_INET)
                    continue;
                // The port stays 0, which BuildAddress takes as no port given.
                CoreNetTcpIpData data{};
                CoreNetCopyText(data.address, 64, element.text);
                AddEntry(CORENET_CONNECTION_TCPIP, connection.provider, caps.maxBufferSize, &data,
                         sizeof data);
                m_engine.Log("Found TCP/IP adapter at [ %s ]",
                             CoreNetNarrow(data.address, 64).c_str());
            }
        }
        else if (kind == PLATNET_ADDRESS_MODEM && (flags & CORENET_LOOK_FOR_MODEM) != 0)
        {
            if (!Probe(connection.address, &caps, &elements))
                continue;
            for (const SPlatNetAddressElement& element : elements)
            {
                if (element.kind != PLATNET_ADDRESS_MODEM)
                    continue;
                // Only the modem name is filled in here; the phone number stays empty until the
                // caller supplies it through SelectConnection.
                CoreNetModemData data{};
                CoreNetCopyText(data.modem, 256, element.text);
                AddEntry(CORENET_CONNECTION_MODEM, connection.provider, caps.maxBufferSize, &data,
                         sizeof data);
                m_engine.Log("Found Modem [ %s ]", CoreNetNarrow(data.modem, 256).c_str());
            }
        }
    }
}

// A return of 0 makes the engine's Initialize fail with CORENET_NOCONNECTIONTYPE.
uint32_t CCoreNetConnectionManager::EnumerateConnections()
{
    m_engine.Log("DirectPlay enumeration started.");
    for (const SPlatNetConnection& connection : PlatNetEnumConnections())
        ProbeConnection(connection);
    m_engine.Log("DirectPlay enumeration complete. Found %zu connection(s).", m_connections.size());
    return static_cast<uint32_t>(m_connections.size());
}

// Translates an entry and its type-specific data into a service address, dropping whatever address
// held before. Every supported type except IPX needs data; null gives CORENET_INVALIDARGUMENT.
uint32_t CCoreNetConnectionManager::BuildAddress(const SEntry& entry, const void* data,
                                                 SPlatNetAddress* address)
{
    address->provider = entry.provider;
    address->elements.clear();
    switch (entry.entry.type)
    {
    case CORENET_CONNECTION_TCPIP:
    {
        if (data == nullptr)
        {
            m_engine.Log("Invalid TCP connection data.");
            return CORENET_INVALIDARGUMENT;
        }
        const auto* tcp = static_cast<const CoreNetTcpIpData*>(data);
        SPlatNetAddressElement inet;
        inet.text = CoreNetText(tcp->address, 64);
        // The wildcard address is passed on as an empty text instead of as a literal address.
        if (inet.text == u"0.0.0.0")
            inet.text.clear();
        address->elements.push_back(inet);
        // Port 0 means unspecified, so the element is left out instead of being sent with the
        // value 0.
        if (tcp->port != 0)
        {
            SPlatNetAddressElement port;
            port.kind = PLATNET_ADDRESS_INETPORT;
            port.value = tcp->port;
            address->elements.push_back(port);
        }
        return CORENET_OK;
    }
    case CORENET_CONNECTION_IPX:
        return CORENET_OK;
    case CORENET_CONNECTION_SERIAL:
        if (data == nullptr)
        {
            m_engine.Log("Invalid COMPort connection data.");
            return CORENET_INVALIDARGUMENT;
        }
        address->elements.push_back(ComPortElement(*static_cast<const CoreNetSerialData*>(data)));
        return CORENET_OK;
    case CORENET_CONNECTION_MODEM:
    {
        if (data == nullptr)
        {
            m_engine.Log("Invalid Modem connection data.");
            return CORENET_INVALIDARGUMENT;
        }
        const auto* modem = static_cast<const CoreNetModemData*>(data);
        SPlatNetAddressElement name;
        name.kind = PLATNET_ADDRESS_MODEM;
        name.text = CoreNetText(modem->modem, 256);
        SPlatNetAddressElement phone;
        phone.kind = PLATNET_ADDRESS_PHONE;
        phone.text = CoreNetText(modem->phone, 64);
        address->elements = {name, phone};
        return CORENET_OK;
    }
    default:
        m_engine.Log("Connection type not implemented.");
        return CORENET_NOTINITIALIZED;
    }
}

// Can be called again to change the connection, even from within a session, which is then left
// first. The list and its indexes are unaffected.
uint32_t CCoreNetConnectionManager::SelectConnection(uint32_t index, const void* data)
{
    uint32_t state = m_engine.State();
    if (state != CORENET_STATE_INITIALIZED && state != CORENET_STATE_CONNECTION_SELECTED &&
        state != CORENET_STATE_IN_SESSION && state != CORENET_STATE_RESTARTING)
    {
        m_engine.Log("Cannot select a connection at this time.");
        return CORENET_WRONGSTATE;
    }
    if (index >= m_connections.size())
    {
        m_engine.Log("Invalid connection type index.");
        return CORENET_INVALIDARGUMENT;
    }
    if (state == CORENET_STATE_IN_SESSION)
    {
        // The receive thread stops before the node list restarts, so no late node lands in it.
        m_engine.Messages()->Restart();
        m_engine.Nodes()->Restart();
        m_session->Close();
    }
    SEntry& entry = *m_connections[index];
    uint32_t size = DataSizeOfType(entry.entry.type);
    // The bytes are copied out before anything is written, because a caller may pass back the
    // entry's own data block and memcpy must not work on overlapping memory.
    std::vector<uint8_t> copy;
    if (data != nullptr && size != 0)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        copy.assign(bytes, bytes + size);
        // Keeps the public entry in step, so GetSelectedConnection shows the data in use and not
        // the probed defaults.
        if (entry.entry.data != nullptr && entry.entry.dataSize == size)
            std::memcpy(entry.entry.data, copy.data(), size);
    }
    m_selectedData = copy;
    m_selected = index;
    // The state moves only once the session object is in place: a restart runs this on the
    // receive thread while the caller's thread waits for the state to go on.
    uint32_t result = Connect(entry, copy.empty() ? nullptr : copy.data());
    m_engine.SetState(CORENET_STATE_CONNECTION_SELECTED);
    return result;
}

uint32_t CCoreNetConnectionManager::Connect(const SEntry& entry, const void* data)
{
    SPlatNetAddress address;
    uint32_t result = BuildAddress(entry, data, &address);
    if (result != CORENET_OK)
        return result;
    EPlatNetResult initialized = m_session->InitializeConnection(address);
    // A session object that already has a connection refuses another one. On a second selection
    // the first attempt ends here, the object is replaced, and the address is tried once more on
    // the new one.
    if (initialized == PLATNETERR_ALREADYINITIALIZED)
    {
        result = CreateSessionObject();
        if (result != CORENET_OK)
            return result;
        initialized = m_session->InitializeConnection(address);
    }
    if (initialized != PLATNET_OK)
    {
        m_engine.Log("Could not setup connection information - %s", CoreNetResultText(initialized));
        return CORENET_CONNECTIONFAILED;
    }
    return CORENET_OK;
}

// The order matters: the worker uses the session object, so it is interrupted and joined before
// the object is closed and destroyed. Null checks allow for a setup that never made one.
void CCoreNetConnectionManager::Kill()
{
    if (m_session != nullptr)
        m_session->Interrupt();
    m_worker.Join();
    if (m_session != nullptr)
        m_session->Close();
    m_session.reset();
    Reset(true);
}

// The engine has already moved to CORENET_STATE_RESTARTING, which SelectConnection accepts but
// does not treat as being in a session. That is why the session is closed here.
void CCoreNetConnectionManager::Restart()
{
    // SelectConnection assigns m_selectedData anew, so it is given a separate copy to read from.
    std::vector<uint8_t> data = m_selectedData;
    m_session->Close();
    SelectConnection(m_selected, data.empty() ? nullptr : data.data());
}
