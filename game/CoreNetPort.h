#pragma once

#include "net/CoreNet.h"

#include <cstdint>

// The part of the networking library the network engine uses, as one interface: the program
// goes through the CoreNet_ functions of the one default library engine; tests give each
// machine of a process an engine of its own.
class ICoreNetPort
{
public:
    virtual ~ICoreNetPort() = default;

    virtual uint32_t Initialize(const CoreNetInitRecord* record) = 0;
    virtual uint32_t Kill() = 0;
    virtual uint8_t GetConnectionCount() = 0;
    virtual const CoreNetConnectionEntry* GetConnection(uint8_t index) = 0;
    virtual uint32_t SelectConnection(uint8_t index, const void* data) = 0;
    virtual const CoreNetConnectionEntry* GetSelectedConnection() = 0;
    virtual uint32_t EnumSessions(const CoreNetSessionSettings* criteria,
                                  CoreNetEnumCallback callback, void* context) = 0;
    virtual uint32_t HostSession(const CoreNetHostRecord* record) = 0;
    virtual uint32_t JoinSession(const CoreNetJoinRecord* record) = 0;
    virtual uint32_t GetSessionSettings(CoreNetSessionSettings* settings) = 0;
    virtual uint32_t SetSessionSettings(const CoreNetSessionSettings* settings, uint32_t flags) = 0;
    virtual uint8_t GetNodeCount() = 0;
    // Copies, never the library's own records: the callbacks' threads may change the list.
    virtual bool CopyNodeByIndex(int32_t index, CoreNetNodeRecord* record) = 0;
    virtual bool CopyNodeById(uint32_t id, CoreNetNodeRecord* record) = 0;
    virtual uint32_t Send(uint32_t from, uint32_t to, bool encrypt, bool guaranteed, uint32_t size,
                          const void* data) = 0;
    virtual uint32_t GetMessageSize(uint32_t* size) = 0;
    virtual uint32_t Receive(uint32_t* from, uint32_t* to, uint32_t size, void* buffer) = 0;
};

// The CoreNet_ functions.
ICoreNetPort& DefaultCoreNetPort();
