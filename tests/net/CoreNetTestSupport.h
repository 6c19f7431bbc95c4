#pragma once

// Helpers of the CoreNet tests: one engine with its own service settings and a record of what
// its callbacks and its log reported, the usual steps of hosting and joining with bounded
// waits, and the settings that keep each test to itself (its own discovery port and
// application, loopback only, short timers).

#include "net/CoreNetEngine.h"
#include "tests/plat/NetTestIds.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct SCoreNetReceived
{
    uint32_t from = 0;
    uint32_t to = 0;
    std::string text;
};

class CCoreNetTestNode
{
public:
    CCoreNetTestNode(const SPlatNetSettings& settings, const SPlatNetGuid& application,
                     const SPlatNetLobbyArguments& lobby = {});
    // Kills the engine while the records its callbacks write still exist.
    ~CCoreNetTestNode();

    uint32_t Initialize(uint32_t connectionTypes = CORENET_LOOK_FOR_TCPIP,
                        const CoreNetSessionOptions* options = nullptr,
                        const uint8_t* cipherKey = nullptr);
    // The first TCP/IP entry with an empty address: search the local network.
    uint32_t SelectSearch();
    // Starts hosting and waits for the status callback; the status.
    uint32_t Host(const std::u16string& session, uint8_t maxNodes = 0, bool migrate = true,
                  const std::u16string& password = u"", uint32_t encryption = 0);
    // Searches (at most 3 s) until a session shows, joins the first one and waits for the
    // status callback; the status, or 0xFFFF when nothing was found.
    uint32_t Join(const std::u16string& player, const std::u16string& password = u"",
                  uint32_t encryption = 0);
    uint32_t SendText(uint32_t to, const std::string& text, bool encrypt = false);
    // Takes every queued user message into received.
    void Pump();

    uint32_t LocalId() { return engine.Nodes() != nullptr ? engine.Nodes()->LocalId() : 0; }
    size_t LogCount(const std::string& text);
    std::vector<uint32_t> Statuses();
    std::vector<CoreNetNodeRecord> Added();
    std::vector<CoreNetNodeRecord> Removed();
    int Migrations();

    CCoreNetEngine engine;
    SPlatNetGuid application;
    std::vector<SCoreNetReceived> received;
    // Called inside the node-added callback, under the node lock.
    std::function<void(CoreNetNodeRecord*)> onAdded;

private:
    static void OnStatus(uint32_t node, uint32_t status, void* context);
    static void OnAdded(CoreNetNodeRecord* node, void* context);
    static void OnRemoved(CoreNetNodeRecord* node, void* context);
    static void OnMigrated(void* context);
    static void OnLog(uint32_t level, const char16_t* text, void* context);
    uint32_t WaitStatus(size_t count);

    std::mutex m_lock;
    std::vector<uint32_t> m_statuses;
    std::vector<CoreNetNodeRecord> m_added;
    std::vector<CoreNetNodeRecord> m_removed;
    int m_migrations = 0;
    std::vector<std::string> m_log;
};
