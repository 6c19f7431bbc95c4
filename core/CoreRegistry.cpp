/*
 * Gives typed access to the values of one open key in a registry store. Open or Create remembers
 * the key's path, and the value methods pass that path to the store with each request. Strings and
 * numbers are turned into bytes here, and SetBool and GetBool are built on the 32-bit pair. Close
 * forgets the path but keeps the store, so the object can open another key.
 */
#include "core/CoreRegistry.h"

#include "plat/PlatRegistryStore.h"

#include <cstring>

CCoreRegistry::CCoreRegistry() : m_store(&CPlatRegistryStore::Machine()) {}

CCoreRegistry::CCoreRegistry(CPlatRegistryStore* store) : m_store(store) {}

int32_t CCoreRegistry::Open(const char* subkey, bool create)
{
    // The path is replaced only after the store confirms the key, so a failed Open leaves an
    // earlier key open.
    if (subkey && m_store && m_store->KeyExists(subkey))
    {
        m_key = subkey;
        m_open = true;
        return CORE_REGISTRY_OK;
    }
    if (!create)
        return CORE_REGISTRY_KEY_MISSING;
    return Create(subkey);
}

int32_t CCoreRegistry::Create(const char* subkey)
{
    if (!subkey || !m_store || !m_store->CreateKey(subkey))
        return CORE_REGISTRY_CREATE_FAILED;
    m_key = subkey;
    m_open = true;
    return CORE_REGISTRY_OK;
}

int32_t CCoreRegistry::Close()
{
    if (!m_open)
        return CORE_REGISTRY_NO_KEY;
    m_open = false;
    m_key.clear();
    return CORE_REGISTRY_OK;
}

int32_t CCoreRegistry::Set(const char* name, uint32_t type, const void* data, uint32_t size)
{
    if (!m_open)
        return CORE_REGISTRY_NO_KEY;
    // The store needs no null check here: m_open becomes true only after a call on it has
    // succeeded.
    if (!name || !m_store->SetValue(m_key, name, type, data, size))
        return CORE_REGISTRY_WRITE_FAILED;
    return CORE_REGISTRY_OK;
}

int32_t CCoreRegistry::SetString(const char* name, const char* text)
{
    if (!m_open)
        return CORE_REGISTRY_NO_KEY;
    if (!text)
        return CORE_REGISTRY_WRITE_FAILED;
    const size_t length = std::strlen(text);
    if (length >= UINT32_MAX)
        return CORE_REGISTRY_WRITE_FAILED;
    // The stored size includes the terminator, so "abc" takes 4 bytes; this is why the length must
    // stay below UINT32_MAX.
    return Set(name, PLAT_REG_SZ, text, static_cast<uint32_t>(length + 1));
}

int32_t CCoreRegistry::GetString(const char* name, char* buffer, uint32_t size)
{
    if (!m_open)
        return CORE_REGISTRY_NO_KEY;
    CPlatRegistryStore::Value value;
    if (!name || !buffer || !m_store->QueryValue(m_key, name, &value))
        return CORE_REGISTRY_READ_FAILED;
    // Stored text may lack its terminator: "abc" needs 4 bytes of buffer with or without one, and
    // an empty value needs 1.
    const bool terminated = !value.data.empty() && value.data.back() == 0;
    const size_t needed = value.data.size() + (terminated ? 0 : 1);
    if (needed > size)
        return CORE_REGISTRY_READ_FAILED;
    if (!value.data.empty())
        std::memcpy(buffer, value.data.data(), value.data.size());
    buffer[needed - 1] = 0;
    return CORE_REGISTRY_OK;
}

int32_t CCoreRegistry::SetDword(const char* name, uint32_t value)
{
    // Low byte first whatever the host's order: 0x12345678 is stored as 78 56 34 12.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return Set(name, PLAT_REG_DWORD, bytes, sizeof bytes);
}

int32_t CCoreRegistry::GetDword(const char* name, uint32_t* out)
{
    if (!m_open)
        return CORE_REGISTRY_NO_KEY;
    CPlatRegistryStore::Value value;
    if (!name || !out || !m_store->QueryValue(m_key, name, &value) || value.data.size() > 4)
        return CORE_REGISTRY_READ_FAILED;
    // The bytes land on the value as the system's query would write them into memory: a
    // shorter value replaces only the low bytes of the preset.
    uint32_t result = *out;
    for (size_t at = 0; at < value.data.size(); ++at)
    {
        const uint32_t shift = static_cast<uint32_t>(at) * 8;
        // With a preset of 0xAABBCCDD, a one-byte value of 01 gives 0xAABBCC01.
        result = (result & ~(uint32_t{0xFF} << shift)) | uint32_t{value.data[at]} << shift;
    }
    *out = result;
    return CORE_REGISTRY_OK;
}

int32_t CCoreRegistry::SetBool(const char* name, uint8_t flag)
{
    return SetDword(name, flag ? 1 : 0);
}

int32_t CCoreRegistry::GetBool(const char* name, uint8_t* out)
{
    if (!m_open)
        return CORE_REGISTRY_NO_KEY;
    // Starts at zero so that a value shorter than 4 bytes is not mixed with stray high bytes.
    uint32_t word = 0;
    if (!out || GetDword(name, &word) != CORE_REGISTRY_OK)
        return CORE_REGISTRY_READ_FAILED;
    *out = word ? 1 : 0;
    return CORE_REGISTRY_OK;
}

int32_t CCoreRegistry::GetValueSize(const char* name)
{
    CPlatRegistryStore::Value value;
    if (!m_open || !name || !m_store->QueryValue(m_key, name, &value) ||
        value.data.size() > INT32_MAX)
        return -1;
    return static_cast<int32_t>(value.data.size());
}
