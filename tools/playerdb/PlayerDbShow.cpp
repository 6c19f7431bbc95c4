/*
 * Prints a whole player database: the header counts, each slot with its statistics, then the
 * rankings. The slots come from the checked file contents, so deleted players appear too. The
 * rankings come from the game's own class, opened after the check has passed, so they show the
 * order that class computes.
 */
#include "tools/playerdb/PlayerDbCommands.h"

#include "game/PlayerDatabase.h"

#include <cstdio>
#include <vector>

namespace
{
// Taking the array by reference fixes its length at PLAYER_CLASS_COUNT, so an array of another
// length does not compile. Three values are printed.
void PrintClasses(const char* label, const int32_t (&values)[PLAYER_CLASS_COUNT])
{
    std::printf("  %s %d %d %d", label, values[0], values[1], values[2]);
}

void PrintStatistics(const char* label, const PlayerStatistics& block)
{
    std::printf("  %-11s rating %.2f  turns %d  bingos %d  best move %d  first places %d\n", label,
                block.m_rating, block.m_turns, block.m_bingos, block.m_bestMoveScore,
                block.m_firstPlaces);
    std::printf("  %-10s", "");
    PrintClasses("games", block.m_gamesPlayed);
    PrintClasses("scores", block.m_totalScores);
    PrintClasses("beaten", block.m_opponentsBeaten);
    PrintClasses("ties", block.m_ties);
    PrintClasses("best", block.m_bestGameScores);
    std::printf("\n");
}

void PrintRankings(CPlayerDatabase& database, bool tournament)
{
    constexpr const char* kCriteria[] = {"rating", "first places", "best game", "best move"};
    // The mode must be set before sorting and reading: the sort and the getters below take no
    // argument that says which statistics are meant.
    database.SetStatsMode(tournament);
    std::printf("rankings, %s:\n", tournament ? "tournament" : "other games");
    // Sized to the active players, and that size is passed to the sort as the limit of what it may
    // write.
    std::vector<int32_t> ids(static_cast<size_t>(database.GetActiveCount()));
    // The criterion number ties three things together: the label, the sort order and the getter
    // chosen below. A change to one has to be made in all.
    for (int32_t criterion = 0; criterion < 4; ++criterion)
    {
        int32_t count = 0;
        database.SortPlayerIds(criterion, ids.data(), &count, static_cast<int32_t>(ids.size()));
        std::printf("  %-12s", kCriteria[criterion]);
        for (int32_t index = 0; index < count; ++index)
        {
            // Zeroed for each player, so that it is an empty string rather than the previous name
            // if GetName writes nothing.
            char name[PLAYER_NAME_SIZE] = {};
            database.GetName(ids[index], name, sizeof name);
            const int32_t value = criterion == 0   ? database.GetRating(ids[index])
                                  : criterion == 1 ? database.GetFirstPlaces(ids[index])
                                  : criterion == 2 ? database.GetBestGameScoreAll(ids[index])
                                                   : database.GetBestMoveScore(ids[index]);
            // The comma goes before each entry but the first, giving "Ann 5, Bob 3".
            std::printf("%s %s %d", index ? "," : "", PrintableName(name).c_str(), value);
        }
        std::printf("\n");
    }
}
} // namespace

int RunShow(const std::string& path)
{
    SPlayerDatabaseContents contents;
    if (!ReadSoundPlayerDatabase(path, &contents))
        return 1;
    std::printf("version %u, slots %d, active %d\n", contents.m_version, contents.m_slotCount,
                contents.m_activeCount);
    for (int32_t slot = 0; slot < contents.m_slotCount; ++slot)
    {
        const PlayerRecord& record = contents.m_records[slot];
        std::printf("slot %d: id %d \"%s\" %s, flag A %d, flag B %d\n", slot, record.m_id,
                    PrintableName(record.m_name).c_str(), record.m_inUse ? "active" : "deleted",
                    record.m_flagA, record.m_flagB);
        PrintStatistics("tournament", record.m_statistics[STATS_TOURNAMENT]);
        PrintStatistics("other games", record.m_statistics[STATS_OTHER_GAMES]);
    }
    // Opened a second time through the game's class because sorting and the statistics mode live
    // there and not in the plain contents.
    CPlayerDatabase database;
    if (!database.Open(path.c_str()))
    {
        std::fprintf(stderr, "playerdb: cannot open %s\n", path.c_str());
        return 1;
    }
    PrintRankings(database, false);
    PrintRankings(database, true);
    return 0;
}
