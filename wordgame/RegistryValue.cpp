/*
 * Finds the installation folder and the lexicon files inside it. GetLexiconFilePath builds on
 * GetInstallPath, which prefers the process-wide override and otherwise reads the registry through
 * ReadRegistryValue. The override's text and flag change together under one lock, so a reader on
 * another thread sees both or neither.
 */
#include "wordgame/RegistryValue.h"

#include "plat/PlatFile.h"
#include "plat/PlatRegistryStore.h"

#include <cstring>
#include <mutex>
#include <string_view>

namespace
{
std::mutex g_overrideLock;
std::string g_override;
bool g_overridden = false;
} // namespace

int32_t ReadRegistryValue(const char* path, void* buffer, uint32_t* size)
{
    std::string_view full = path ? path : "";
    // Splits at the last backslash, so "A\B\Path" asks key "A\B" for value "Path"; a path without
    // one is not found.
    const size_t slash = full.rfind('\\');
    if (slash == std::string_view::npos || !size)
        return REGISTRY_NOT_FOUND;
    CPlatRegistryStore::Value value;
    if (!CPlatRegistryStore::Machine().QueryValue(full.substr(0, slash), full.substr(slash + 1),
                                                  &value))
        return REGISTRY_NOT_FOUND;
    // The capacity is saved before size is overwritten, so a caller refused with
    // REGISTRY_MORE_DATA still learns the size it needs.
    const uint32_t capacity = *size;
    *size = static_cast<uint32_t>(value.data.size());
    if (value.data.size() > capacity || !buffer)
        return REGISTRY_MORE_DATA;
    std::memcpy(buffer, value.data.data(), value.data.size());
    return REGISTRY_SUCCESS;
}

int32_t GetInstallPath(std::string* path)
{
    {
        std::lock_guard hold(g_overrideLock);
        if (g_overridden)
        {
            *path = g_override;
            return REGISTRY_SUCCESS;
        }
    }
    char buffer[4096];
    // One byte is held back, so the terminator below lands at index 4095 at the latest.
    uint32_t size = sizeof buffer - 1;
    const std::string valuePath = std::string(kLexavantRegistryKey) + "\\Path";
    const int32_t result = ReadRegistryValue(valuePath.c_str(), buffer, &size);
    if (result != REGISTRY_SUCCESS)
        return result;
    buffer[size] = 0;
    *path = buffer;
    return REGISTRY_SUCCESS;
}

void SetInstallPathOverride(const std::string& path)
{
    std::lock_guard hold(g_overrideLock);
    g_override = path;
    g_overridden = true;
}

void ClearInstallPathOverride()
{
    std::lock_guard hold(g_overrideLock);
    g_override.clear();
    g_overridden = false;
}

bool GetLexiconFilePath(const char* name, std::string* path)
{
    std::string install;
    if (GetInstallPath(&install) != REGISTRY_SUCCESS)
        return false;
    *path = PlatJoinPath(install, std::string("\\OrvexNA\\") + name);
    return true;
}
