/*
 * Holds the command line of playerdb and the two helpers its commands share. main picks a command
 * by its word and exact argument count and returns its result as the exit code. Each command
 * passes a player database through ReadSoundPlayerDatabase before using its contents.
 */
#include "tools/playerdb/PlayerDbCommands.h"

#include "plat/PlatFile.h"

#include <cstdio>
#include <cstring>
#include <vector>

bool ReadSoundPlayerDatabase(const std::string& path, SPlayerDatabaseContents* contents)
{
    std::vector<uint8_t> bytes;
    if (!PlatReadWholeFile(path, bytes))
    {
        std::fprintf(stderr, "playerdb: cannot read %s\n", path.c_str());
        return false;
    }
    std::string fault;
    switch (ReadPlayerDatabase(bytes, contents, &fault))
    {
    case PLAYER_FILE_SOUND:
        return true;
    case PLAYER_FILE_OTHER_VERSION:
        // The version is taken from contents, which therefore has to be filled in this far even
        // though the file is refused.
        std::printf("%s: version %u, not %u: the game keeps it aside and starts an empty "
                    "database\n",
                    path.c_str(), contents->m_version, PLAYER_DATABASE_VERSION);
        return false;
    case PLAYER_FILE_DAMAGED:
        std::printf("%s: damaged: %s\n", path.c_str(), fault.c_str());
        return false;
    }
    return false;
}

std::string PrintableName(const char* name)
{
    std::string text;
    // A byte of 0x80 or more fails one of the two bounds whether char is signed or not, so it
    // becomes "?" like the control characters.
    for (const char* c = name; *c; ++c)
        text += *c >= 0x20 && *c < 0x7F ? *c : '?';
    return text;
}

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 2 && arguments[0] == "show")
        return RunShow(arguments[1]);
    if (arguments.size() == 3 && arguments[0] == "games")
        return RunGames(arguments[1], arguments[2]);
    if (arguments.size() == 2 && arguments[0] == "check")
        return RunCheck(arguments[1]);
    std::fprintf(stderr, "usage: playerdb show FILE\n"
                         "       playerdb games FILE NAME\n"
                         "       playerdb check FILE\n"
                         "FILE is a PlayerDataBase.dat; check also takes a GameDatabase.dat or "
                         ".idx\n");
    return 2;
}
