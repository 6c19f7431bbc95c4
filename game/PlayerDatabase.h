#pragma once

#include "game/PlayerDatabaseFile.h"
#include "game/PlayerRecord.h"

#include "plat/PlatCriticalSection.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CGameDatabase;
class CGameState;

// The profiles of the people who play on this machine, kept in "PlayerDataBase.dat": a name,
// two preferences and two statistics blocks with a rating (tournament games and the others),
// and beside the file each player's list of recorded games, "Key<id>.dat", a u32 per game:
// the game's index in the game records | the player's seat << 30.
//
// Ids are given out as the slot count, so a deleted player keeps its slot and no id is used
// twice; the active records come first, sorted by id. Every change is written through at once
// (AddBingos excepted, which reaches the file with the next write), each write to a temporary
// file renamed over the old one. A failed write is reported (false, or -1 from AddPlayer,
// which then adds nothing); any other change stays in memory and reaches the file with the
// next write that succeeds. A file of another version, or a damaged one, is never
// overwritten: it moves with the lists and records into "Replaced-<date-time>" or
// "Damaged-<date-time>" beside it, and an empty database starts. A sound file whose bytes
// would not all be written back as they were read is first copied into "Original-<date-time>".
// A read-only file is used and never written. Each of these is said in a box; a new player
// never takes over a game list or vocabulary left under its id: they move to "Unowned-...".
//
// Lookups by id search every slot, deleted players included, in the block of the statistics
// mode. Every call takes the object's lock: the network engine may call from its threads.
class CPlayerDatabase
{
public:
    CPlayerDatabase() = default;
    ~CPlayerDatabase() = default;
    CPlayerDatabase(const CPlayerDatabase&) = delete;
    CPlayerDatabase& operator=(const CPlayerDatabase&) = delete;

    // False leaves the database closed: the file can neither be read nor made.
    bool Open(const char* path);
    bool Save();
    bool SaveDatabase();
    void Close();

    // What the last Open had to say of a file it could not use; empty when there was nothing.
    std::string GetOpenReport();

    // The name is cut to 10 characters; the new id, or -1 when closed or the write fails.
    int32_t AddPlayer(const char* name);
    // False when the id is no active player or the write fails.
    bool DeletePlayer(int32_t id);

    int32_t GetActiveCount();
    // An iteration over the active records; -1 when none is left.
    int32_t GetFirstId();
    int32_t GetNextId();

    // Copies the name, cut to the buffer and terminated; false for a missing id.
    bool GetName(int32_t id, char* out, size_t size);
    // An active name equal over its first 11 characters, letter case (ASCII) ignored.
    bool NameExists(const char* name);
    // The active record with exactly this name; -1 when none.
    int32_t FindByName(const char* name);
    int32_t IndexOf(int32_t id);

    void SetStatsMode(bool tournament);
    bool GetStatsMode();

    int32_t GetRating(int32_t id);
    int32_t GetFirstPlaces(int32_t id);
    // -1 for a missing id, 0 when closed.
    int32_t LookupFirstPlaces(int32_t id);
    int32_t GetBestMoveScore(int32_t id);
    int32_t GetBestGameScoreAll(int32_t id);
    int32_t GetBestGameScore(int32_t id, int32_t gameClass);
    // The mean final score of the class, rounded half up; 0 without a game.
    int32_t GetAverageGameScore(int32_t id, int32_t gameClass);
    double GetAveragePointsPerMove(int32_t id);
    int32_t GetGamesPlayed(int32_t id);
    int32_t GetOpponentsBeaten(int32_t id);
    int32_t GetTies(int32_t id);
    int32_t GetOpponentsFaced(int32_t id);

    bool GetFlagA(int32_t id);
    bool GetFlagB(int32_t id);
    // Set and written; false for a missing id or a failed write.
    bool SetFlagA(int32_t id, bool value);
    bool SetFlagB(int32_t id, bool value);
    bool AddBingos(int32_t id, int32_t count);

    // Feeds a finished game of two to four players into the statistics of its database
    // players and writes them; other player counts change nothing. False when nothing was
    // written.
    bool UpdateAfterGame(const GameResultsRecord& results);
    bool SortById();
    // The active ids, best first by criterion (0 rating, 1 first places, 2 best final score,
    // 3 best move score; others keep record order); at most capacity of them.
    void SortPlayerIds(int32_t criterion, int32_t* ids, int32_t* count, int32_t capacity);

    // Appends a game to the player's list; the index must lie below 2^30 and the seat in 0-3.
    bool AppendGameRef(int32_t id, int32_t gameIndex, int32_t seat);
    // One cursor serves every player: restart sets it to the first entry, else it moves on.
    bool ReadNextGameRef(int32_t id, int32_t* gameIndex, int32_t* seat, bool restart);
    // The player's k-th recorded game (0 the first) from the game records set here.
    bool GetPlayerGame(int32_t id, int32_t k, CGameState* game, int32_t* seat);
    void SetGameDatabase(CGameDatabase* games);

private:
    bool OpenContents(const std::vector<uint8_t>& bytes, SPlayerDatabaseContents contents);
    // Keeps the text for GetOpenReport and the debug output, and shows it in a box when the
    // game goes on after it (a failed Open is reported by the caller).
    void Report(const std::string& text, bool inABox);
    bool SetAsideFilesOfNewId(int32_t id);
    bool CreateEmpty();
    bool SetAside(const char* kind, std::string* keptIn);
    bool SetAsideUnownedFiles();
    bool WriteRecords(int32_t slotCount, int32_t activeCount,
                      const std::vector<PlayerRecord>& records);
    void SortActiveRecords();
    std::string GameListPath(int32_t id) const;
    bool ReadGameRef(int32_t id, int32_t entry, int32_t* gameIndex, int32_t* seat);
    PlayerRecord* Find(int32_t id);
    const PlayerStatistics* Statistics(int32_t id);
    // A figure of the id's block in the statistics mode; missing when no slot holds the id.
    template <typename TFigure, typename TRead>
    TFigure ReadFigure(int32_t id, TFigure missing, TRead read);
    void UpdateSeat(const GameResultsRecord& results, int32_t seat, int32_t playerCount);

    CPlatCriticalSection m_lock;
    std::string m_path;
    std::string m_folder;
    std::string m_openReport;
    int32_t m_slotCount = 0;
    int32_t m_activeCount = 0;
    int32_t m_cursor = 0;
    int32_t m_gameRefCursor = 0;
    std::vector<PlayerRecord> m_records;
    bool m_open = false;
    int32_t m_statsMode = STATS_OTHER_GAMES;
    CGameDatabase* m_games = nullptr;
};
