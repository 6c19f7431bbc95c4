/*
 * Picks out the files of a player database and puts them, or a copy of one, into a fresh dated
 * folder. FindPlayerDataFiles gives names that MoveDataFilesAside can take. That function and
 * KeepDataFileCopy both get their folder from MakeFolderAside, which stores the path in keptIn
 * before making the folder, so the path is set even when the making fails.
 */
#include "game/DataFilesAside.h"

#include "plat/PlatClock.h"
#include "plat/PlatFile.h"

#include <algorithm>
#include <cstring>

namespace
{
bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// "<prefix><id>.dat", the id in the digits given.
bool IsPlayerFileName(const std::string& name, const char* prefix, const char* digits)
{
    const size_t prefixSize = std::strlen(prefix), suffixSize = 4;
    // The id needs at least one digit: "Key.dat" has 7 characters, no more than 3 + 4, and fails,
    // while "Key12.dat" leaves "12" to check. The size test also keeps the substr calls in range.
    if (name.size() <= prefixSize + suffixSize ||
        !EqualsIgnoringCase(name.substr(0, prefixSize), prefix) ||
        !EqualsIgnoringCase(name.substr(name.size() - suffixSize), ".dat"))
        return false;
    return std::all_of(name.begin() + std::ptrdiff_t(prefixSize),
                       name.end() - std::ptrdiff_t(suffixSize),
                       [digits](char c) { return std::strchr(digits, c) != nullptr; });
}
} // namespace

bool IsPlayerOwnedFileName(const std::string& name)
{
    return IsPlayerFileName(name, "Key", "0123456789") ||
           IsPlayerFileName(name, "Voc", "0123456789abcdefABCDEF");
}

std::vector<std::string> FindPlayerDataFiles(const std::string& folder,
                                             const std::string& databaseName)
{
    std::vector<std::string> entries;
    std::vector<std::string> names;
    // A folder that cannot be listed gives the same empty result as one without such files.
    if (!PlatListFolder(folder, entries))
        return names;
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries)
    {
        if (entry == databaseName || IsPlayerOwnedFileName(entry) ||
            EqualsIgnoringCase(entry, "GameDatabase.dat") ||
            EqualsIgnoringCase(entry, "GameDatabase.idx"))
            names.push_back(entry);
    }
    return names;
}

namespace
{
bool MakeFolderAside(const std::string& folder, const char* kind, std::string* keptIn)
{
    const std::string base = PlatJoinPath(folder, std::string(kind) + "-" + PlatLocalTimeStamp());
    std::string target = base;
    // The first folder of a time stamp has no number; the next one ends in "-2".
    for (int32_t number = 2; PlatFileExists(target); ++number)
        target = base + "-" + std::to_string(number);
    *keptIn = target;
    return PlatCreateFolders(target);
}
} // namespace

bool KeepDataFileCopy(const std::string& folder, const std::string& name,
                      const std::vector<uint8_t>& bytes, const char* kind, std::string* keptIn)
{
    return MakeFolderAside(folder, kind, keptIn) &&
           PlatWriteFileAtomically(PlatJoinPath(*keptIn, name), bytes.data(), bytes.size());
}

bool MoveDataFilesAside(const std::string& folder, const std::vector<std::string>& names,
                        const char* kind, std::string* keptIn)
{
    if (!MakeFolderAside(folder, kind, keptIn))
        return false;
    const std::string& target = *keptIn;
    for (const std::string& name : names)
    {
        // The first failure ends the move: the names before this one are in the new folder, the
        // rest still in the old one.
        if (!PlatMoveFile(PlatJoinPath(folder, name), PlatJoinPath(target, name)))
            return false;
    }
    return true;
}
