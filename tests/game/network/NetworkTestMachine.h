#pragma once

// One machine of a network game without the application: the normal-game handler on its
// recording interface, a player database in a folder of its own, the mailbox and the network
// engine, over either a scripted library (every node, send and arrival under the test's hand)
// or a real library engine of its own on loopback.

#include "game/CoreNetPort.h"
#include "game/NetworkEngine.h"
#include "game/NetworkMailbox.h"
#include "game/PlayerDatabase.h"
#include "net/CoreNetEngine.h"
#include "tests/game/HandlerHarness.h"
#include "tests/game/network/ScriptedSessionPort.h"
#include "tests/support/TemporaryFolder.h"

#include <memory>
#include <string>
#include <vector>

// The library as a script: the test names the nodes, queues arrivals and reads what was sent.
class CScriptedCoreNet : public CScriptedSessionPort
{
public:
    uint32_t Initialize(const CoreNetInitRecord* record) override;
    uint32_t Kill() override { return CORENET_OK; }
    uint8_t GetConnectionCount() override { return 1; }
    const CoreNetConnectionEntry* GetConnection(uint8_t index) override;
    uint32_t SelectConnection(uint8_t index, const void*) override;
    const CoreNetConnectionEntry* GetSelectedConnection() override;
    uint32_t EnumSessions(const CoreNetSessionSettings*, CoreNetEnumCallback, void*) override
    {
        return CORENET_OK;
    }
    uint32_t HostSession(const CoreNetHostRecord*) override { return CORENET_OK; }
    uint32_t JoinSession(const CoreNetJoinRecord*) override { return CORENET_OK; }
    uint32_t GetSessionSettings(CoreNetSessionSettings* settings) override;
    uint32_t SetSessionSettings(const CoreNetSessionSettings* settings, uint32_t flags) override;

    // CORENET_LOBBYSESSION: the program was started by a lobby.
    uint32_t m_initResult = CORENET_OK;
    uint32_t m_connectionType = CORENET_CONNECTION_TCPIP;
    uint8_t m_joinable = 1;

private:
    CoreNetConnectionEntry m_entry{};
};

// The library engine of this machine alone, on the test's own loopback settings.
class CEngineCoreNet : public ICoreNetPort
{
public:
    explicit CEngineCoreNet(const SPlatNetSettings& settings) : m_engine(settings) {}
    uint32_t Initialize(const CoreNetInitRecord* record) override;
    uint32_t Kill() override { return m_engine.Kill(); }
    uint8_t GetConnectionCount() override;
    const CoreNetConnectionEntry* GetConnection(uint8_t index) override;
    uint32_t SelectConnection(uint8_t index, const void* data) override;
    const CoreNetConnectionEntry* GetSelectedConnection() override;
    uint32_t EnumSessions(const CoreNetSessionSettings* criteria, CoreNetEnumCallback callback,
                          void* context) override;
    uint32_t HostSession(const CoreNetHostRecord* record) override;
    uint32_t JoinSession(const CoreNetJoinRecord* record) override;
    uint32_t GetSessionSettings(CoreNetSessionSettings* settings) override;
    uint32_t SetSessionSettings(const CoreNetSessionSettings* settings, uint32_t flags) override;
    uint8_t GetNodeCount() override;
    bool CopyNodeByIndex(int32_t index, CoreNetNodeRecord* record) override;
    bool CopyNodeById(uint32_t id, CoreNetNodeRecord* record) override;
    uint32_t Send(uint32_t from, uint32_t to, bool encrypt, bool guaranteed, uint32_t size,
                  const void* data) override;
    uint32_t GetMessageSize(uint32_t* size) override;
    uint32_t Receive(uint32_t* from, uint32_t* to, uint32_t size, void* buffer) override;

private:
    CCoreNetEngine m_engine;
};

class CNetworkTestMachine
{
public:
    // The player's name in this machine's database (empty: none) and its library.
    CNetworkTestMachine(const std::string& name, const std::string& player, ICoreNetPort* coreNet);
    ~CNetworkTestMachine();

    std::vector<std::pair<uint32_t, uint32_t>> m_nodeChanges;
    CTemporaryFolder m_folder;
    CPlayerDatabase m_players;
    CHandlerHarness m_harness;
    CNetworkMailbox m_mailbox;
    std::unique_ptr<CNetworkEngine> m_engine;
    bool m_quit = false;
    std::vector<std::string> m_sounds;
};

// The start-game message of a host node, as it travels.
std::vector<uint8_t> GameMessageBytes(uint32_t type, uint16_t player, uint32_t from,
                                      const std::vector<uint8_t>& payload);
