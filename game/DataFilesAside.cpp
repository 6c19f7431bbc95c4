#include "game/DataFilesAside.h"

#include "plat/PlatClock.h"
#include "plat/PlatFile.h"

#include <algorithm>

namespace
{
bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

bool IsGameListName(const std::string& name)
{
    constexpr size_t kPrefix = 3, kSuffix = 4;
    if (name.size() <= kPrefix + kSuffix || !EqualsIgnoringCase(name.substr(0, kPrefix), "Key") ||
        !EqualsIgnoringCase(name.substr(name.size() - kSuffix), ".dat"))
        return false;
    return std::all_of(name.begin() + kPrefix, name.end() - kSuffix,
                       [](char c) { return c >= '0' && c <= '9'; });
}
} // namespace

std::vector<std::string> FindPlayerDataFiles(const std::string& folder,
                                             const std::string& databaseName)
{
    std::vector<std::string> entries;
    std::vector<std::string> names;
    if (!PlatListFolder(folder, entries))
        return names;
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries)
    {
        if (entry == databaseName || IsGameListName(entry) ||
            EqualsIgnoringCase(entry, "GameDatabase.dat") ||
            EqualsIgnoringCase(entry, "GameDatabase.idx"))
            names.push_back(entry);
    }
    return names;
}

bool MoveDataFilesAside(const std::string& folder, const std::vector<std::string>& names,
                        const char* kind, std::string* keptIn)
{
    const std::string base = PlatJoinPath(folder, std::string(kind) + "-" + PlatLocalTimeStamp());
    std::string target = base;
    for (int32_t number = 2; PlatFileExists(target); ++number)
        target = base + "-" + std::to_string(number);
    *keptIn = target;
    if (!PlatCreateFolders(target))
        return false;
    for (const std::string& name : names)
    {
        if (!PlatMoveFile(PlatJoinPath(folder, name), PlatJoinPath(target, name)))
            return false;
    }
    return true;
}
