#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

constexpr uint32_t PLAT_REG_SZ = 1;
constexpr uint32_t PLAT_REG_BINARY = 3;
constexpr uint32_t PLAT_REG_DWORD = 4;

// The machine's registry below the local-machine root, kept in one text file. Key paths are
// separated by "\" and, like value names, compared without regard to case. Every change
// rewrites the file through a temporary file, so it is never left half written.
class CPlatRegistryStore
{
public:
    struct Value
    {
        uint32_t type = 0;
        std::vector<uint8_t> data;
    };

    explicit CPlatRegistryStore(std::string filePath);

    // The store of the user home's "registry.reg", made on first use.
    static CPlatRegistryStore& Machine();

    bool KeyExists(std::string_view key);
    bool CreateKey(std::string_view key);
    bool QueryValue(std::string_view key, std::string_view name, Value* value);
    bool SetValue(std::string_view key, std::string_view name, uint32_t type, const void* data,
                  size_t size);
    bool DeleteValue(std::string_view key, std::string_view name);

    const std::string& FilePath() const { return m_filePath; }

private:
    struct Key
    {
        std::string name;
        std::map<std::string, std::pair<std::string, Value>> values; // lower name -> (name, value)
    };

    void LoadLocked();
    bool SaveLocked();
    Key* FindKeyLocked(std::string_view key);

    std::mutex m_lock;
    std::string m_filePath;
    bool m_loaded = false;
    bool m_keepDamagedCopy = false;
    std::map<std::string, Key> m_keys; // lower path -> key
};
