/*
 * Keeps registry keys in memory and saves each change to a text file that other processes may also
 * write. Public calls take m_lock, load the file on first use, then work on m_keys. A change goes
 * to m_keys and to m_unsaved, and SaveLocked replays m_unsaved over a fresh reading of the file
 * under a file lock. After a successful save the merged result becomes m_keys and the list is
 * emptied; after a failure both stay for the next attempt. Methods ending in Locked expect the
 * caller to hold m_lock.
 */
#include "plat/PlatRegistryStore.h"

#include "plat/PlatDebugOutput.h"
#include "plat/PlatDescriptorIo.h"
#include "plat/PlatFile.h"
#include "plat/PlatMessageBox.h"
#include "plat/PlatUserHome.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace
{
// An exclusive lock on a file beside the store, held while one save reads and rewrites it. The
// store itself is replaced by every save, so it cannot carry the lock.
class CSaveLock
{
public:
    explicit CSaveLock(const std::string& path)
        : m_file(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        // Waits until any other holder lets go. A failed lock is turned into -1, so IsHeld has one
        // value to test.
        if (m_file >= 0 && flock(m_file, LOCK_EX) != 0)
        {
            close(m_file);
            m_file = -1;
        }
    }
    ~CSaveLock()
    {
        // Closing the descriptor releases the flock; the lock file itself stays on disk for the
        // next save.
        if (m_file >= 0)
            close(m_file);
    }
    CSaveLock(const CSaveLock&) = delete;
    CSaveLock& operator=(const CSaveLock&) = delete;

    bool IsHeld() const { return m_file >= 0; }

private:
    int m_file;
};

void Report(const std::string& text)
{
    PlatDebugOutput(("registry: " + text + "\n").c_str());
}

constexpr const char* kBoxCaption = "Settings";

// Walks the prefixes of path: "A\B\C" visits "A", "A\B" and then the whole, where find gives npos
// and substr takes everything. Returns whether any entry was added.
bool CreateKeyPath(CPlatRegistryKeys& keys, const std::string& path)
{
    bool added = false;
    // Creating a key creates every missing key above it, as the system registry does.
    for (size_t slash = path.find('\\');; slash = path.find('\\', slash + 1))
    {
        std::string prefix = path.substr(0, slash);
        CPlatRegistryKey& entry = keys[PlatRegistryLower(prefix)];
        // The lookup above makes a nameless entry for a missing prefix. An existing key keeps the
        // spelling it has.
        if (entry.name.empty())
        {
            entry.name = prefix;
            added = true;
        }
        if (slash == std::string::npos)
            break;
    }
    return added;
}

// Checks every prefix, not just the last, since a file may list a key without the keys above it.
bool HasKeyPath(const CPlatRegistryKeys& keys, const std::string& path)
{
    for (size_t slash = path.find('\\');; slash = path.find('\\', slash + 1))
    {
        if (keys.count(PlatRegistryLower(path.substr(0, slash))) == 0)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

// The stamp has a resolution of one second, so two copies can get the same stem; KeepDamagedCopy
// sorts that out with a number.
std::string DamagedCopyStem(const std::string& filePath)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return filePath + ".damaged-" + stamp;
}
} // namespace

CPlatRegistryStore::CPlatRegistryStore(std::string filePath) : m_filePath(std::move(filePath)) {}

// One store per user home, kept to the end of the process: the program sets its home once, and
// each test harness that sets a fresh home gets a fresh registry instead of the first one's.
CPlatRegistryStore& CPlatRegistryStore::Machine()
{
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<CPlatRegistryStore>> stores;
    const std::string path = PlatJoinPath(PlatUserHome(), "registry.reg");
    // Guards the map alone; each store has its own lock for its contents. Entries are not removed,
    // so the returned reference stays good while the process runs.
    const std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<CPlatRegistryStore>& store = stores[path];
    if (!store)
        store = std::make_unique<CPlatRegistryStore>(path);
    return *store;
}

void CPlatRegistryStore::LoadLocked()
{
    if (m_loaded)
        return;
    // Set before reading, so a file that cannot be read is not tried again on every call.
    m_loaded = true;
    std::vector<uint8_t> contents;
    if (!PlatReadWholeFile(m_filePath, contents))
    {
        // A file that does not exist is the normal first start and passes silently with no keys.
        if (PlatFileExists(m_filePath))
            TellOnce("The settings file \"" + m_filePath +
                     "\" cannot be read: " + PlatDescribeFileProblem(m_filePath) +
                     ". The game runs with its default settings, saves none of them and leaves "
                     "the file as it is.");
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(contents.data()), contents.size());
    // Damaged lines are only reported here. The file is not touched until a save, which keeps a
    // copy first.
    for (int32_t line : PlatParseRegistryText(text, m_keys))
        Report(m_filePath + " line " + std::to_string(line) + " is damaged and was skipped");
}

// The player hears of a settings file the game cannot use once, not at every change.
void CPlatRegistryStore::TellOnce(const std::string& text)
{
    Report(text);
    // The flag is shared by load and save problems: after a box for one, the other goes to the
    // debug output alone.
    if (m_told)
        return;
    m_told = true;
    PlatMessageBox(text.c_str(), kBoxCaption, PLAT_MB_OK);
}

// Writes the file's old bytes to a new file beside it. The caller must not rewrite the original
// unless this returns true.
bool CPlatRegistryStore::KeepDamagedCopy(const std::vector<uint8_t>& contents) const
{
    // A name of its own for every copy: an older damaged file is never overwritten.
    const std::string stem = DamagedCopyStem(m_filePath);
    for (int32_t attempt = 1; attempt < 1000; ++attempt)
    {
        // The first try uses the bare stem, the next ones "-2", "-3" and so on.
        const std::string name = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // O_EXCL makes a taken name fail with EEXIST, and only that is worth another name; other
        // errors end the search.
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            break;
        const bool complete =
            PlatWriteAll(fd, contents.data(), contents.size()) == contents.size() && fsync(fd) == 0;
        // close comes first in the test so that the descriptor is closed even after an incomplete
        // write.
        if (close(fd) == 0 && complete)
        {
            Report(m_filePath + " has damaged lines: the file was kept as " + name);
            PlatMessageBox(("The settings file \"" + m_filePath +
                            "\" has damaged lines, which the game leaves out. The file as it "
                            "was is kept as \"" +
                            name + "\".")
                               .c_str(),
                           kBoxCaption, PLAT_MB_OK);
            return true;
        }
        // A partial copy would look like a full one, so it is removed.
        unlink(name.c_str());
        break;
    }
    Report("cannot keep a copy of the damaged " + m_filePath);
    return false;
}

// Makes one change in the given keys, either this store's own or those just read from the file.
// The result tells whether a key was added, a value removed or a value set.
bool CPlatRegistryStore::Apply(CPlatRegistryKeys& keys, const CChange& change)
{
    if (change.kind == CChange::CREATE_KEY)
        return CreateKeyPath(keys, change.key);
    if (change.kind == CChange::DELETE_VALUE)
    {
        auto key = keys.find(PlatRegistryLower(change.key));
        return key != keys.end() && key->second.values.erase(PlatRegistryLower(change.name)) > 0;
    }
    // Another writer's file may lack the key: the value brings it back.
    CreateKeyPath(keys, change.key);
    auto& slot = keys[PlatRegistryLower(change.key)].values[PlatRegistryLower(change.name)];
    // The spelling of the first writer stays: setting "volume" over "Volume" changes the value,
    // not the name.
    if (slot.first.empty())
        slot.first = change.name;
    slot.second = change.value;
    return true;
}

bool CPlatRegistryStore::SaveLocked()
{
    const size_t slash = m_filePath.rfind('/');
    // The lock file lives in the same folder, so the folder must exist before the lock is opened.
    if (slash != std::string::npos)
        PlatCreateFolders(m_filePath.substr(0, slash));
    // Held until the function returns, so that no other store can save between the reading and the
    // replacement, which would lose its changes.
    const CSaveLock lock(m_filePath + ".lock");
    if (!lock.IsHeld())
    {
        Report("cannot lock " + m_filePath + ".lock: the settings were not saved");
        return false;
    }
    // What other writers saved since this store read the file stays; only this store's changes
    // are laid over it.
    CPlatRegistryKeys current;
    std::vector<uint8_t> contents;
    if (PlatReadWholeFile(m_filePath, contents))
    {
        const std::string_view text(reinterpret_cast<const char*>(contents.data()),
                                    contents.size());
        // The rewrite drops lines that did not parse, so the save is given up if they cannot be
        // kept elsewhere first.
        if (!PlatParseRegistryText(text, current).empty() && !KeepDamagedCopy(contents))
            return false;
    }
    else if (PlatFileExists(m_filePath))
    {
        Report("cannot read " + m_filePath + ": the settings were not saved");
        return false;
    }
    // Replayed oldest first, in the order they were made.
    for (const CChange& change : m_unsaved)
        Apply(current, change);
    const std::string text = PlatFormatRegistryText(current);
    if (!PlatWriteFileAtomically(m_filePath, text.data(), text.size()))
    {
        const std::string problem = PlatDescribeWriteProblem(m_filePath);
        TellOnce("The settings cannot be saved in \"" + m_filePath + "\"" +
                 (problem.empty() ? "" : ": " + problem) +
                 ". Changes to them last until the game ends; the file is left as it is.");
        return false;
    }
    // Done only once the file is written. This also brings in what other processes saved, and
    // pointers from FindKeyLocked no longer hold afterwards.
    m_keys = std::move(current);
    m_unsaved.clear();
    return true;
}

bool CPlatRegistryStore::ApplyAndSaveLocked(CChange change)
{
    // Applied in memory first, so later queries see the change even if the save fails.
    Apply(m_keys, change);
    // While saves fail, a value's latest change replaces its earlier ones.
    if (change.kind != CChange::CREATE_KEY)
    {
        // If setting a value to 5 and then 7 both fail to save, only the 7 is left to replay. Key
        // creations stay in the list.
        std::erase_if(m_unsaved,
                      [&change](const CChange& earlier)
                      {
                          return earlier.kind != CChange::CREATE_KEY &&
                                 PlatRegistryLower(earlier.key) == PlatRegistryLower(change.key) &&
                                 PlatRegistryLower(earlier.name) == PlatRegistryLower(change.name);
                      });
    }
    m_unsaved.push_back(std::move(change));
    return SaveLocked();
}

// The result points into m_keys, so use it before any save and under m_lock.
CPlatRegistryKey* CPlatRegistryStore::FindKeyLocked(std::string_view key)
{
    auto found = m_keys.find(PlatRegistryLower(PlatRegistryTrimKeyPath(key)));
    return found == m_keys.end() ? nullptr : &found->second;
}

bool CPlatRegistryStore::KeyExists(std::string_view key)
{
    std::lock_guard lock(m_lock);
    LoadLocked();
    return FindKeyLocked(key) != nullptr;
}

bool CPlatRegistryStore::CreateKey(std::string_view key)
{
    std::lock_guard lock(m_lock);
    LoadLocked();
    std::string path = PlatRegistryTrimKeyPath(key);
    if (path.empty())
        return false;
    // An existing key is a success without a save. If only a key above it is missing, the creation
    // goes ahead and fills it in.
    if (HasKeyPath(m_keys, path))
        return true;
    return ApplyAndSaveLocked({CChange::CREATE_KEY, std::move(path), {}, {}});
}

bool CPlatRegistryStore::QueryValue(std::string_view key, std::string_view name, Value* value)
{
    std::lock_guard lock(m_lock);
    LoadLocked();
    CPlatRegistryKey* entry = FindKeyLocked(key);
    if (!entry)
        return false;
    auto found = entry->values.find(PlatRegistryLower(name));
    if (found == entry->values.end())
        return false;
    // A null value pointer asks only whether the value exists. On failure the caller's value is
    // left as it was.
    if (value)
        *value = found->second.second;
    return true;
}

bool CPlatRegistryStore::SetValue(std::string_view key, std::string_view name, uint32_t type,
                                  const void* data, size_t size)
{
    std::lock_guard lock(m_lock);
    LoadLocked();
    CPlatRegistryKey* entry = FindKeyLocked(key);
    // Setting a value does not create its key: the caller must have made it before.
    if (!entry)
        return false;
    Value value;
    value.type = type;
    const auto* bytes = static_cast<const uint8_t*>(data);
    value.data.assign(bytes, bytes + size);
    // The change holds its own copy of the stored key spelling, because saving replaces the entry
    // it came from.
    return ApplyAndSaveLocked(
        {CChange::SET_VALUE, entry->name, std::string(name), std::move(value)});
}

bool CPlatRegistryStore::DeleteValue(std::string_view key, std::string_view name)
{
    std::lock_guard lock(m_lock);
    LoadLocked();
    CPlatRegistryKey* entry = FindKeyLocked(key);
    // A value that is not there gives false without a save, the same result as a deletion that
    // could not be saved.
    if (!entry || entry->values.count(PlatRegistryLower(name)) == 0)
        return false;
    return ApplyAndSaveLocked({CChange::DELETE_VALUE, entry->name, std::string(name), {}});
}
