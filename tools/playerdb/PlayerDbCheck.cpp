/*
 * Checks one file and reports whether it is sound. The file name decides the path: an .idx or a
 * GameDatabase.dat goes to the check of the paired record files, another name is treated as a
 * player database. The result becomes the exit code: 0 for sound, 1 for damaged, 2 for a missing
 * file.
 */
#include "tools/playerdb/PlayerDbCommands.h"

#include "game/GameDatabase.h"

#include "plat/PlatFile.h"
#include "plat/PlatFileHandle.h"

#include <cstdio>
#include <vector>

namespace
{
// The end must be given in lower case, since only the text is lowered: "GameDatabase.DAT" matches
// "gamedatabase.dat".
bool EndsWithIgnoringCase(const std::string& text, const std::string& end)
{
    if (text.size() < end.size())
        return false;
    for (size_t index = 0; index < end.size(); ++index)
    {
        const char a = text[text.size() - end.size() + index];
        if ((a >= 'A' && a <= 'Z' ? a + 32 : a) != end[index])
            return false;
    }
    return true;
}

int CheckGameRecords(const std::string& path)
{
    // Either file of the pair may be named: "x/G.idx" becomes "x/G.dat" by replacing the last four
    // characters, and the index path is then derived from that.
    const std::string dataPath =
        EndsWithIgnoringCase(path, ".idx") ? path.substr(0, path.size() - 4) + ".dat" : path;
    const std::string indexPath = GameRecordIndexPath(dataPath);
    std::vector<uint8_t> index;
    CPlatFileHandle data;
    // The index is checked against the length of the data, so seeking to the end is enough and no
    // record is read.
    const uint32_t dataSize = data.Open(dataPath, PLAT_FILE_READ, PLAT_OPEN_EXISTING)
                                  ? data.Seek(0, PLAT_SEEK_END)
                                  : PLAT_INVALID_POSITION;
    if (dataSize == PLAT_INVALID_POSITION || !PlatReadWholeFile(indexPath, index))
    {
        std::fprintf(stderr, "playerdb: cannot read %s and %s\n", dataPath.c_str(),
                     indexPath.c_str());
        return 2;
    }
    std::vector<uint32_t> starts;
    std::string fault;
    if (!ReadGameRecordIndex(index, dataSize, &starts, &fault))
    {
        std::printf("%s: damaged: %s\n", indexPath.c_str(), fault.c_str());
        return 1;
    }
    std::printf("%s: sound, %zu records in %u bytes\n", indexPath.c_str(), starts.size(), dataSize);
    return 0;
}
} // namespace

int RunCheck(const std::string& path)
{
    if (EndsWithIgnoringCase(path, ".idx") || EndsWithIgnoringCase(path, "gamedatabase.dat"))
        return CheckGameRecords(path);
    if (!PlatFileExists(path))
    {
        std::fprintf(stderr, "playerdb: cannot read %s\n", path.c_str());
        return 2;
    }
    SPlayerDatabaseContents contents;
    if (!ReadSoundPlayerDatabase(path, &contents))
        return 1;
    std::printf("%s: sound, version %u, slots %d, active %d\n", path.c_str(), contents.m_version,
                contents.m_slotCount, contents.m_activeCount);
    return 0;
}
