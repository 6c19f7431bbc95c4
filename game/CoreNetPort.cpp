/*
 * Puts the CoreNet free functions behind the ICoreNetPort interface, so that callers can work
 * against the interface and be given another implementation. Each method hands its arguments on
 * unchanged and returns CoreNet's own result, adding no checks, locks or translation of codes.
 * DefaultCoreNetPort gives out the one shared instance.
 */
#include "game/CoreNetPort.h"

namespace
{
// Has no fields, so whatever is remembered between calls lives in CoreNet itself, and a second
// instance would reach the same connections and session.
class CDefaultCoreNetPort : public ICoreNetPort
{
public:
    uint32_t Initialize(const CoreNetInitRecord* record) override
    {
        return CoreNet_Initialize(record);
    }
    uint32_t Kill() override { return CoreNet_Kill(); }
    uint8_t GetConnectionCount() override { return CoreNet_GetConnectionCount(); }
    // The entry's pointer is passed through without a copy, so how long it stays valid is up to
    // CoreNet; GetSelectedConnection does the same.
    const CoreNetConnectionEntry* GetConnection(uint8_t index) override
    {
        return CoreNet_GetConnection(index);
    }
    uint32_t SelectConnection(uint8_t index, const void* data) override
    {
        return CoreNet_SelectConnection(index, data);
    }
    const CoreNetConnectionEntry* GetSelectedConnection() override
    {
        return CoreNet_GetSelectedConnection();
    }
    uint32_t EnumSessions(const CoreNetSessionSettings* criteria, CoreNetEnumCallback callback,
                          void* context) override
    {
        return CoreNet_EnumSessions(criteria, callback, context);
    }
    uint32_t HostSession(const CoreNetHostRecord* record) override
    {
        return CoreNet_HostSession(record);
    }
    uint32_t JoinSession(const CoreNetJoinRecord* record) override
    {
        return CoreNet_JoinSession(record);
    }
    uint32_t GetSessionSettings(CoreNetSessionSettings* settings) override
    {
        return CoreNet_GetSessionSettings(settings);
    }
    uint32_t SetSessionSettings(const CoreNetSessionSettings* settings, uint32_t flags) override
    {
        return CoreNet_SetSessionSettings(settings, flags);
    }
    uint8_t GetNodeCount() override { return CoreNet_GetNodeCount(); }
    bool CopyNodeByIndex(int32_t index, CoreNetNodeRecord* record) override
    {
        return CoreNet_CopyNodeByIndex(index, record);
    }
    bool CopyNodeById(uint32_t id, CoreNetNodeRecord* record) override
    {
        return CoreNet_CopyNodeById(id, record);
    }
    uint32_t Send(uint32_t from, uint32_t to, bool encrypt, bool guaranteed, uint32_t size,
                  const void* data) override
    {
        return CoreNet_Send(from, to, encrypt, guaranteed, size, data);
    }
    uint32_t GetMessageSize(uint32_t* size) override { return CoreNet_GetMessageSize(size); }
    uint32_t Receive(uint32_t* from, uint32_t* to, uint32_t size, void* buffer) override
    {
        return CoreNet_Receive(from, to, size, buffer);
    }
};
} // namespace

ICoreNetPort& DefaultCoreNetPort()
{
    // Built on the first call, which C++ makes thread-safe for a local static, so even code
    // running during static initialisation gets a finished object. Callers receive a reference and
    // must not delete it.
    static CDefaultCoreNetPort port;
    return port;
}
