// The game records and a player's game list, as three files in one input (cut at
// FUZZ_PART_SEPARATOR): "Key0.dat", "GameDatabase.dat" and "GameDatabase.idx". The index is
// checked against its data, the records opened and read, and the list walked and its games
// loaded through a player database.

#include "fuzz/FuzzSupport.h"
#include "game/GameDatabase.h"
#include "game/PlayerDatabase.h"
#include "game/PlayerRecord.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"

#include <string>
#include <vector>

namespace
{
// Caps both the records read and the list entries walked, so a large count or an endless list
// cannot stall a run.
constexpr int32_t kMostReads = 64;

// Works on the bytes alone, before any file is written. A refused index is a valid outcome; an
// accepted one must have 4 bytes per entry, so 12 bytes give 3 starts, rising strictly and below
// the data size. For 100 bytes of data 0, 40, 90 passes and 0, 40, 40 fails.
void CheckIndex(const std::string& index, uint64_t dataSize)
{
    std::vector<uint32_t> starts;
    std::string fault;
    if (!ReadGameRecordIndex(std::vector<uint8_t>(index.begin(), index.end()), dataSize, &starts,
                             &fault))
        return;
    FuzzCheck(starts.size() * 4 == index.size(), "a sound index is not a whole number of entries");
    for (size_t i = 0; i < starts.size(); ++i)
        FuzzCheck(starts[i] < dataSize && (i == 0 || starts[i] > starts[i - 1]),
                  "a sound index names a start out of order or past the data");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CGameRulesPtr rules(CreateStandardRulesB());
    const std::vector<std::string> parts = FuzzSplitInput(data, size, 3);
    const std::string& list = parts[0];
    const std::string& records = parts[1];
    const std::string& index = parts[2];
    CheckIndex(index, records.size());

    const auto bytes = [](const std::string& part)
    { return reinterpret_cast<const uint8_t*>(part.data()); };
    FuzzWriteInput("GameDatabase.dat", bytes(records), records.size());
    FuzzWriteInput("GameDatabase.idx", bytes(index), index.size());
    CGameDatabase games;
    // Both files must be in place by now: the data and its index share the folder and base name.
    if (games.Open((FuzzScratchFolder() + "/GameDatabase.dat").c_str()))
    {
        const int32_t count = games.GetRecordCount();
        for (int32_t i = 0; i < count && i < kMostReads; ++i)
        {
            CGameState game;
            game.Init(rules.get(), 2);
            games.ReadGame(i, &game);
        }
    }

    CPlayerDatabase players;
    // The new player must get id 0, the id used in the calls below and in the name "Key0.dat".
    if (players.Open((FuzzScratchFolder() + "/PlayerDataBase.dat").c_str()) &&
        players.AddPlayer("Fuzz") == 0)
    {
        // Written after the player is added, so the input is what lies there when the list is
        // read.
        FuzzWriteInput("Key0.dat", bytes(list), list.size());
        players.SetGameDatabase(&games);
        int32_t gameIndex = 0;
        int32_t seat = 0;
        // The last argument is true for the first entry and false for those after it; k counts
        // along, so GetPlayerGame is asked for the entry just read.
        bool more = players.ReadNextGameRef(0, &gameIndex, &seat, true);
        for (int32_t k = 0; more && k < kMostReads; ++k)
        {
            // Comes before GetPlayerGame, which is also handed seat to write to.
            FuzzCheck(gameIndex >= 0 && gameIndex < (1 << 30) && seat >= 0 && seat < PLAYER_SEATS,
                      "a game list entry reads outside its ranges");
            CGameState game;
            game.Init(rules.get(), 2);
            players.GetPlayerGame(0, k, &game, &seat);
            more = players.ReadNextGameRef(0, &gameIndex, &seat, false);
        }
        // Closed before the game database, whose address it was given.
        players.Close();
    }
    games.Close();
    FuzzClearScratch();
    return 0;
}
