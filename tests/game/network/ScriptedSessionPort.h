#pragma once

#include "game/CoreNetPort.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

struct SSentMessage
{
    uint32_t m_from = 0;
    uint32_t m_to = 0;
    std::vector<uint8_t> m_bytes;
};

// The session part of a scripted networking library: the machines the test names, announced
// through the callbacks of the engine that initialized the library as its threads would; what
// was sent; and what arrives. A message to every machine also comes back to its sender, as the
// library hands it one. The library's other calls are the scripts' own.
class CScriptedSessionPort : public ICoreNetPort
{
public:
    uint8_t GetNodeCount() override;
    bool CopyNodeByIndex(int32_t index, CoreNetNodeRecord* record) override;
    bool CopyNodeById(uint32_t id, CoreNetNodeRecord* record) override;
    uint32_t Send(uint32_t from, uint32_t to, bool encrypt, bool guaranteed, uint32_t size,
                  const void* data) override;
    uint32_t GetMessageSize(uint32_t* size) override;
    uint32_t Receive(uint32_t* from, uint32_t* to, uint32_t size, void* buffer) override;

    // A machine joins (the add callback runs) or leaves (the remove callback runs).
    void AddNode(const CoreNetNodeRecord& record);
    void AddNode(uint32_t id, const char* name, bool host, bool local);
    void RemoveNode(uint32_t id);
    // The status callback, as when this machine's connection is made or refused.
    void Connect(uint32_t local, uint32_t status = CORENET_OK);
    void MigrateToHere(uint32_t local);
    // Another machine became host: its flag is set without a report, as the library does.
    void MigrateTo(uint32_t host);
    void Arrive(uint32_t from, std::vector<uint8_t> bytes);

    CoreNetInitRecord m_init{};
    std::vector<SSentMessage> m_sent;

private:
    std::recursive_mutex m_sessionLock;
    std::vector<CoreNetNodeRecord> m_nodes;
    // Apart from the nodes' lock, which the callbacks run under, as the library's queue is.
    std::mutex m_queueLock;
    std::deque<SSentMessage> m_arrivals;
};
