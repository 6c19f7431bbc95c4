#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CGameState;
class IGameServices;

// Counter bits of a word record.
constexpr uint16_t VOCABULARY_PLAYED = 0x0001;
constexpr uint16_t VOCABULARY_OPPONENT_PLAYED = 0x0002;
constexpr uint16_t VOCABULARY_MISSED_SHIFT = 2;
constexpr uint16_t VOCABULARY_SEEN_SHIFT = 7;
constexpr uint16_t VOCABULARY_COUNT_MASK = 0x1F;

// One word a player has met: the low 32 bits of Hash64 over the word, and its counters. Words whose
// hashes agree share a record.
struct CVocabularyRecord
{
    uint32_t m_hash;
    uint16_t m_counters;
};

// The words one player has met, kept per player in "Data/Voc%x.dat" below the user home (the
// player id in lowercase hexadecimal): a u32 record count and 6 bytes per record (u32 hash, u16
// counters), little-endian, sorted by hash. One player's statistics are loaded at a time; switching
// players saves the loaded ones first, and so does Shutdown.
//
// A player is found by the stable id the player database gives the name, never by the file loaded
// last. A name the database does not know (or any name while no database is set) gets an empty
// vocabulary that is never saved, and so does a player whose file is damaged, which is left as it
// is.
class CVocabulary
{
public:
    CVocabulary() = default;
    ~CVocabulary();
    CVocabulary(const CVocabulary&) = delete;
    CVocabulary& operator=(const CVocabulary&) = delete;

    // The process-wide statistics.
    static CVocabulary& Instance();

    // The player database that maps names to ids; null forgets it. Not owned.
    void SetGameServices(IGameServices* services);

    // Loads the statistics of the given player (a negative id: none, so an empty vocabulary that is
    // never saved). Returns whether the player's file was read.
    bool Load(const char* name, int32_t playerId);
    // Writes the loaded statistics to the player's file, when they belong to a known player, and
    // frees them.
    void Save();
    // Saves and frees, as at program exit.
    void Shutdown() { Save(); }

    // Makes the player with this name (and id, when given) the loaded one, saving another loaded
    // player's statistics first. Returns whether statistics are loaded.
    bool SelectPlayer(const char* name);
    bool SelectPlayer(const char* name, int32_t playerId);

    // The index of the word's record, or -1; with add, a missing word gets a new record with
    // counters 0.
    int32_t FindOrAddWord(const char* word, bool add);
    // One more training encounter of the record's word, and one more miss when missed; both counts
    // are halved when the seen count would pass 31. A negative record does nothing.
    void CountEncounter(int32_t record, bool missed);
    // Sets the flag bits of a word of the full list, and of its form with "s" when the word does
    // not end in "s" and that form is listed too: for the named player, or for the loaded one.
    void MarkWordAndPlural(const char* name, const char* word, uint16_t flag);
    void MarkLoadedWordAndPlural(const char* word, uint16_t flag);

    bool IsLoaded() const { return m_loaded; }
    // Whether Save would write: the statistics belong to a known player whose file was sound.
    bool IsSaveable() const { return m_loaded && m_saveable; }
    int32_t GetPlayerId() const { return m_playerId; }
    const std::string& GetPlayerName() const { return m_name; }
    uint32_t GetRecordCount() const { return static_cast<uint32_t>(m_records.size()); }
    uint16_t GetCounters(int32_t record) const;

    // The file of a player id: below the user home for writing; reading also falls back to the
    // installation's "Data" folder.
    static std::string FilePath(int32_t playerId);

private:
    bool Read(const std::string& path);

    IGameServices* m_services = nullptr;
    std::vector<CVocabularyRecord> m_records;
    std::string m_name;
    int32_t m_playerId = -1;
    bool m_loaded = false;
    bool m_saveable = false;
};

// 1 for a word of the common list (the vocabulary is not consulted) or a word the player has
// played, 2 for a word an opponent played, else 0; the training counts go through the pointers
// that are not null (0 without a record).
int32_t LookupWordStats(const char* name, const char* word, int32_t* seen, int32_t* missed);

// How much the player should meet the word in training: missed / seen, 1 / seen squared when never
// missed, else 2.0 for a word never met, 0.25 for a common or played word, 1.0 for a word an
// opponent played.
double GetWordTrainingWeight(const char* name, const char* word);

// Records the words of a finished game for the player at the seat: in a normal game the words the
// player and the opponents played (with their "s" forms), in a training round every word met and
// every answer missed.
void RecordGameVocabulary(const char* name, const CGameState* game, int32_t seat, int32_t playerId);
