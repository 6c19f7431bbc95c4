#pragma once

#include "core/CoreAlloc.h"

#include <cstdint>
#include <string>

class CPlatRegistryStore;

enum ECoreRegistryStatus : int32_t
{
    CORE_REGISTRY_OK = 0,
    CORE_REGISTRY_NO_KEY = 2,      // no key is open
    CORE_REGISTRY_KEY_MISSING = 3, // and creation was not asked for
    CORE_REGISTRY_CLOSE_FAILED = 4,
    CORE_REGISTRY_CREATE_FAILED = 5,
    CORE_REGISTRY_WRITE_FAILED = 7,
    CORE_REGISTRY_READ_FAILED = 8,
};

// One key below the local-machine root with typed value access. Outputs are left as they
// were whenever an operation fails.
class CCoreRegistry : public CCoreAllocated
{
public:
    // The machine's registry (registry.reg in the user home).
    CCoreRegistry();
    explicit CCoreRegistry(CPlatRegistryStore* store);

    int32_t Open(const char* subkey, bool create);
    int32_t Create(const char* subkey);
    int32_t Close();

    int32_t SetString(const char* name, const char* text);
    // Reads the value whatever its type; the text is always terminated, so a value that
    // leaves no room for the terminator is not read.
    int32_t GetString(const char* name, char* buffer, uint32_t size);
    int32_t SetDword(const char* name, uint32_t value);
    // Reads at most 4 bytes over the low bytes of the preset value.
    int32_t GetDword(const char* name, uint32_t* out);
    int32_t SetBool(const char* name, uint8_t flag);
    int32_t GetBool(const char* name, uint8_t* out);
    // -1 when no key is open or the value cannot be read.
    int32_t GetValueSize(const char* name);

    bool IsOpen() const { return m_open; }

private:
    int32_t Set(const char* name, uint32_t type, const void* data, uint32_t size);

    CPlatRegistryStore* m_store;
    std::string m_key;
    bool m_open = false;
};
