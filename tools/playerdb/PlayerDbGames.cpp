/*
 * Lists the games of one player, with the scores where the game records can be read. The player
 * file is checked first, then opened through the game's class to find the id by name and walk that
 * player's game references. Each reference leads to a record in the GameDatabase.dat of the same
 * folder; without readable records the references are still listed.
 */
#include "tools/playerdb/PlayerDbCommands.h"

#include "game/GameDatabase.h"
#include "game/PlayerDatabase.h"

#include "plat/PlatFile.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"

#include <cstdio>

namespace
{
// A path without a slash lies in the current folder: "db/P.dat" gives "db", "P.dat" gives ".".
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}
} // namespace

int RunGames(const std::string& path, const std::string& name)
{
    SPlayerDatabaseContents contents;
    if (!ReadSoundPlayerDatabase(path, &contents))
        return 1;
    CPlayerDatabase database;
    if (!database.Open(path.c_str()))
    {
        std::fprintf(stderr, "playerdb: cannot open %s\n", path.c_str());
        return 1;
    }
    const int32_t id = database.FindByName(name.c_str());
    if (id < 0)
    {
        std::fprintf(stderr, "playerdb: no active player is named %s\n", name.c_str());
        return 1;
    }
    // Opening the records makes them when missing: look first, so that a view writes nothing.
    const std::string dataPath = PlatJoinPath(FolderOf(path), "GameDatabase.dat");
    CGameDatabase records;
    // The order matters: Open is reached only after both files were found.
    const bool haveRecords = PlatFileExists(dataPath) &&
                             PlatFileExists(GameRecordIndexPath(dataPath)) &&
                             records.Open(dataPath.c_str());
    if (!haveRecords)
        std::printf("no readable game records at %s\n", dataPath.c_str());

    const CGameRulesPtr rules(CreateStandardRulesB());
    std::printf("%s (id %d):\n", PrintableName(name.c_str()).c_str(), id);
    int32_t gameIndex = 0, seat = 0, listed = 0;
    // The last argument restarts the walk on the first call and continues it on the later ones.
    for (bool more = database.ReadNextGameRef(id, &gameIndex, &seat, true); more;
         more = database.ReadNextGameRef(id, &gameIndex, &seat, false), ++listed)
    {
        std::printf("game %d: record %d, seat %d", listed, gameIndex, seat);
        // A new game for each reference keeps the scores of one record from showing under another.
        CGameState game;
        game.Init(rules.get(), 1);
        if (haveRecords && records.ReadGame(gameIndex, &game))
        {
            std::printf(", scores");
            for (int32_t each = 0; each < game.GetPlayerCount(); ++each)
                std::printf(" %d", game.GetPlayerScore(each));
        }
        else if (haveRecords)
            std::printf(", record unreadable");
        std::printf("\n");
    }
    std::printf("%d %s\n", listed, listed == 1 ? "game" : "games");
    return 0;
}
