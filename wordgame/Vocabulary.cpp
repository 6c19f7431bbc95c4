/*
 * Remembers, for one player at a time, which words were played and how often they were seen and
 * missed in training. Records are kept sorted by a hash of the word, found by binary search and
 * stored in one file per player. Selecting another player saves the current records and loads the
 * new ones, so even a lookup by name can write a file. Lookups turn the flags and counts into a
 * weight that is higher for words the player still has to learn.
 */
#include "wordgame/Vocabulary.h"

#include "wordgame/GameServices.h"
#include "wordgame/Hash64.h"
#include "wordgame/Lexicon.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/LittleEndian.h"
#include "wordgame/RegistryValue.h"

#include "plat/PlatFile.h"
#include "plat/PlatUserHome.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
constexpr size_t kCountSize = 4;
// Four bytes of hash followed by two bytes of counters, so a file with 2 records is 4 + 12 = 16
// bytes long.
constexpr size_t kRecordSize = 6;
// Room added whenever the records are full.
constexpr size_t kGrowth = 1000;
constexpr uint16_t kMaxCount = 31;

// Only the low 32 bits are kept, and they are the key in saved files: a change here would leave
// existing records unfindable. Words with equal low bits share a record.
uint32_t WordHash(const char* word)
{
    return static_cast<uint32_t>(Hash64(word, std::strlen(word), 0));
}

// Without a lexicon no word counts as listed, so nothing gets marked.
bool IsFullListWord(const char* word)
{
    const std::unique_ptr<CLexiconCursor> cursor(OpenFullLexicon(kLexiconPlain));
    return cursor && cursor->IsWord(word);
}

bool IsCommonWord(const char* word)
{
    const std::unique_ptr<CLexiconCursor> cursor(OpenCommonLexicon(kLexiconPlain));
    return cursor && cursor->IsWord(word);
}

bool EndsInS(const char* word)
{
    const size_t length = std::strlen(word);
    return length > 0 && word[length - 1] == 's';
}

// The id is written in lower-case hexadecimal: player 26 has Voc1a.dat.
std::string FileName(int32_t playerId)
{
    char name[32];
    std::snprintf(name, sizeof name, "Data\\Voc%x.dat", static_cast<uint32_t>(playerId));
    return name;
}

uint16_t SeenCount(uint16_t counters)
{
    return (counters >> VOCABULARY_SEEN_SHIFT) & VOCABULARY_COUNT_MASK;
}

uint16_t MissedCount(uint16_t counters)
{
    return (counters >> VOCABULARY_MISSED_SHIFT) & VOCABULARY_COUNT_MASK;
}

void Complain(const std::string& path, const char* fault)
{
    std::fprintf(stderr, "CVocabulary - %s: %s; it is left as it is and nothing is saved to it\n",
                 path.c_str(), fault);
}

// The flags (as LookupWordStats gives them) and training counts of a word for a player.
int32_t WordStats(const char* name, const char* word, int32_t* seen, int32_t* missed)
{
    if (seen)
        *seen = 0;
    if (missed)
        *missed = 0;
    if (IsCommonWord(word))
        return 1;
    CVocabulary& vocabulary = CVocabulary::Instance();
    if (!vocabulary.SelectPlayer(name))
        return 0;
    const int32_t record = vocabulary.FindOrAddWord(word, false);
    if (record < 0)
        return 0;
    const uint16_t counters = vocabulary.GetCounters(record);
    if (seen)
        *seen = SeenCount(counters);
    if (missed)
        *missed = MissedCount(counters);
    if (counters & VOCABULARY_PLAYED)
        return 1;
    return counters & VOCABULARY_OPPONENT_PLAYED ? 2 : 0;
}
} // namespace

CVocabulary::~CVocabulary()
{
    Save();
}

// Made on first use; its destructor saves the last player's records when the program ends.
CVocabulary& CVocabulary::Instance()
{
    static CVocabulary vocabulary;
    return vocabulary;
}

void CVocabulary::SetGameServices(IGameServices* services)
{
    m_services = services;
}

std::string CVocabulary::FilePath(int32_t playerId)
{
    return PlatJoinPath(PlatUserHome(), FileName(playerId));
}

// Fills a separate vector and moves it in only after every check has passed. Each failure clears
// m_saveable, so that a later save does not replace a file that could not be understood.
bool CVocabulary::Read(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!PlatReadWholeFile(path, bytes))
    {
        Complain(path, "it cannot be read");
        m_saveable = false;
        return false;
    }
    // The count must agree with the file before anything is made for it.
    if (bytes.size() < kCountSize || (bytes.size() - kCountSize) % kRecordSize != 0 ||
        GetLe32(bytes.data()) != (bytes.size() - kCountSize) / kRecordSize)
    {
        Complain(path, "its record count does not agree with its size");
        m_saveable = false;
        return false;
    }
    const size_t count = (bytes.size() - kCountSize) / kRecordSize;
    std::vector<CVocabularyRecord> records(count);
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* in = bytes.data() + kCountSize + i * kRecordSize;
        records[i] = {GetLe32(in), GetLe16(in + 4)};
        // The binary search needs strictly rising hashes, so a repeated hash is refused as well.
        if (i > 0 && records[i].m_hash <= records[i - 1].m_hash)
        {
            Complain(path, "its records are out of order");
            m_saveable = false;
            return false;
        }
    }
    records.reserve(count + kGrowth);
    m_records = std::move(records);
    return true;
}

// Returns whether a file was read, not whether the player can be used: with no file the records
// start empty and m_loaded is set all the same. A negative id means an unknown player, whose
// records stay in memory only.
bool CVocabulary::Load(const char* name, int32_t playerId)
{
    m_name = name ? name : "";
    m_playerId = playerId < 0 ? -1 : playerId;
    m_records.clear();
    m_records.reserve(kGrowth);
    m_loaded = true;
    m_saveable = m_playerId >= 0;
    if (m_playerId < 0)
        return false;
    std::string path = FilePath(m_playerId);
    if (!PlatFileExists(path))
    {
        // Nothing written yet: the installation may hold the player's file.
        std::string install;
        if (GetInstallPath(&install) != REGISTRY_SUCCESS)
            return false;
        // Only the reading uses the installation's file; Save writes to the path under the user's
        // home, which is then found first next time.
        path = PlatJoinPath(install, FileName(m_playerId));
        if (!PlatFindPath(path))
            return false;
    }
    return Read(path);
}

void CVocabulary::Save()
{
    if (IsSaveable())
    {
        std::vector<uint8_t> bytes(kCountSize + kRecordSize * m_records.size());
        PutLe32(bytes.data(), static_cast<uint32_t>(m_records.size()));
        for (size_t i = 0; i < m_records.size(); ++i)
        {
            uint8_t* out = bytes.data() + kCountSize + i * kRecordSize;
            PutLe32(out, m_records[i].m_hash);
            PutLe16(out + 4, m_records[i].m_counters);
        }
        const std::string path = FilePath(m_playerId);
        const size_t slash = path.rfind('/');
        if (!PlatCreateFolders(path.substr(0, slash)) ||
            !PlatWriteFileAtomically(path, bytes.data(), bytes.size()))
            std::fprintf(stderr, "CVocabulary - cannot write %s\n", path.c_str());
    }
    // The records are dropped even if the write failed or was not allowed, so a player must be
    // selected again before words can be found.
    m_records.clear();
    m_records.shrink_to_fit();
    m_loaded = false;
    m_saveable = false;
}

// Without game services each name counts as unknown, and its records are not saved.
bool CVocabulary::SelectPlayer(const char* name)
{
    return SelectPlayer(name, m_services ? m_services->FindPlayerProfile(name ? name : "") : -1);
}

bool CVocabulary::SelectPlayer(const char* name, int32_t playerId)
{
    const std::string wanted = name ? name : "";
    const int32_t id = playerId < 0 ? -1 : playerId;
    // A known player is the same player whatever the name; unknown names are told apart by name.
    const bool same = m_loaded && m_playerId == id && (id >= 0 || m_name == wanted);
    if (!same)
    {
        // Save has to come first, because it takes the path from the old m_playerId and Load
        // overwrites both the id and the records.
        Save();
        Load(wanted.c_str(), id);
    }
    return m_loaded;
}

// Returns the record's index, or -1 if it is absent and not to be added. An insertion moves the
// later records up by one, so indexes obtained earlier may no longer fit.
int32_t CVocabulary::FindOrAddWord(const char* word, bool add)
{
    if (!m_loaded)
        return -1;
    const uint32_t hash = WordHash(word);
    size_t low = 0;
    size_t high = m_records.size();
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if (m_records[middle].m_hash == hash)
            return static_cast<int32_t>(middle);
        if (m_records[middle].m_hash < hash)
            low = middle + 1;
        else
            high = middle;
    }
    if (!add || m_records.size() >= static_cast<size_t>(INT32_MAX))
        return -1;
    if (m_records.size() == m_records.capacity())
        m_records.reserve(m_records.size() + kGrowth);
    // When the search fails, low is the place that keeps the order: for hash 30 among 10, 20 and
    // 40 it ends at 2, before 40.
    m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(low), {hash, 0});
    return static_cast<int32_t>(low);
}

uint16_t CVocabulary::GetCounters(int32_t record) const
{
    if (record < 0 || static_cast<size_t>(record) >= m_records.size())
        return 0;
    return m_records[static_cast<size_t>(record)].m_counters;
}

void CVocabulary::CountEncounter(int32_t record, bool missed)
{
    if (record < 0 || static_cast<size_t>(record) >= m_records.size())
        return;
    uint16_t& counters = m_records[static_cast<size_t>(record)].m_counters;
    uint16_t seen = SeenCount(counters) + 1;
    uint16_t misses = MissedCount(counters) + (missed ? 1 : 0);
    // Both counts are halved when seen would reach 32, which keeps their ratio roughly and lets
    // them fit: 9 misses in 32 become 4 in 16.
    if (seen > kMaxCount)
    {
        seen = 16;
        misses /= 2;
    }
    const uint16_t countBits = (VOCABULARY_COUNT_MASK << VOCABULARY_SEEN_SHIFT) |
                               (VOCABULARY_COUNT_MASK << VOCABULARY_MISSED_SHIFT);
    // Only the bits of the two counts are replaced, so the played flags stay.
    counters = static_cast<uint16_t>((counters & ~countBits) | (seen << VOCABULARY_SEEN_SHIFT) |
                                     (misses << VOCABULARY_MISSED_SHIFT));
}

// The word is checked before the player is selected, so an unlisted word causes no switch and no
// save.
void CVocabulary::MarkWordAndPlural(const char* name, const char* word, uint16_t flag)
{
    if (!IsFullListWord(word))
        return;
    SelectPlayer(name);
    MarkLoadedWordAndPlural(word, flag);
}

// Works on whichever player is loaded. The check is repeated here because the call for the plural
// comes straight to this method, and a plural that is not listed ends there.
void CVocabulary::MarkLoadedWordAndPlural(const char* word, uint16_t flag)
{
    if (!IsFullListWord(word))
        return;
    const int32_t record = FindOrAddWord(word, true);
    if (record >= 0)
        m_records[static_cast<size_t>(record)].m_counters |= flag;
    // The plural's own plural would end in "s" again: one step is all.
    if (!EndsInS(word))
        MarkLoadedWordAndPlural((std::string(word) + "s").c_str(), flag);
}

int32_t LookupWordStats(const char* name, const char* word, int32_t* seen, int32_t* missed)
{
    return WordStats(name, word, seen, missed);
}

// Training results come first: 1 miss in 4 gives 0.25, while 4 times seen without a miss gives
// 1/16. Untrained words get 2 if unknown, 1 if only an opponent played them, and 0.25 if common or
// played by the player.
double GetWordTrainingWeight(const char* name, const char* word)
{
    int32_t seen = 0;
    int32_t missed = 0;
    const int32_t flags = WordStats(name, word, &seen, &missed);
    if (seen > 0)
        return missed > 0 ? static_cast<double>(missed) / seen : 1.0 / (seen * seen);
    if (flags == 0)
        return 2.0;
    return flags == 1 ? 0.25 : 1.0;
}
