#pragma once

#include "plat/PlatRegistryText.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The machine's registry below the local-machine root, kept in one text file. Key paths are
// separated by "\" and, like value names, compared without regard to case.
//
// Several processes may share the file. Every change is saved at once: under an exclusive lock
// on "<file>.lock" the file is read again, this store's unsaved changes are applied to what it
// holds now (so the last writer wins per value, never per file), and the result is written to
// a temporary file of its own and renamed over the file, so it is never left half written.
// A file with damaged lines is kept aside under a name of its own before it is rewritten. A
// file that cannot be read or written is left as it is; the player is told once in a box.
class CPlatRegistryStore
{
public:
    using Value = CPlatRegistryValue;

    explicit CPlatRegistryStore(std::string filePath);

    // The store of the current user home's "registry.reg", made on first use of that home.
    static CPlatRegistryStore& Machine();

    bool KeyExists(std::string_view key);
    bool CreateKey(std::string_view key);
    bool QueryValue(std::string_view key, std::string_view name, Value* value);
    // False, with a debug line, when the change could not be saved; the change is then kept
    // here and saved with the next one.
    bool SetValue(std::string_view key, std::string_view name, uint32_t type, const void* data,
                  size_t size);
    bool DeleteValue(std::string_view key, std::string_view name);

    const std::string& FilePath() const { return m_filePath; }

private:
    // A change made here and not yet saved.
    struct CChange
    {
        enum EKind
        {
            CREATE_KEY,
            SET_VALUE,
            DELETE_VALUE,
        } kind;
        std::string key;
        std::string name;
        Value value;
    };

    void LoadLocked();
    bool ApplyAndSaveLocked(CChange change);
    bool SaveLocked();
    bool KeepDamagedCopy(const std::vector<uint8_t>& contents) const;
    static bool Apply(CPlatRegistryKeys& keys, const CChange& change);
    CPlatRegistryKey* FindKeyLocked(std::string_view key);
    void TellOnce(const std::string& text);

    std::mutex m_lock;
    std::string m_filePath;
    bool m_loaded = false;
    bool m_told = false;
    CPlatRegistryKeys m_keys;
    std::vector<CChange> m_unsaved;
};
