/*
 * Follows a player's word statistics from the vocabulary file to the training weight and back to
 * disk. The fixture sets up a word list, a home folder named by LEXAVANT_HOME and a small player
 * database before the shared CVocabulary instance is used. Helpers build vocabulary files byte by
 * byte, so a test can state exact records or damage them. Tests call Shutdown to have changes
 * written and the next lookup read from disk; it therefore comes before a file is replaced, not
 * after.
 */
#include "wordgame/Vocabulary.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Hash64.h"
#include "wordgame/NullGameServices.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/wordgame/TutorTestInstallation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

namespace
{
// A player database that knows a few names; nothing else of the game is needed here.
class CFakePlayerDatabase : public CNullGameServices
{
public:
    std::map<std::string, int32_t> m_ids;

    int32_t FindPlayerProfile(const char* name) override
    {
        // A name that isn't listed gives -1, which the tests use for a player whose words must not
        // be saved.
        const auto found = m_ids.find(name);
        return found == m_ids.end() ? -1 : found->second;
    }
};

uint32_t Hash(const char* word)
{
    // Records are keyed by the low 32 bits of the word's 64-bit hash. With another key here,
    // lookups would miss the records the tests write.
    return static_cast<uint32_t>(Hash64(word, std::strlen(word), 0));
}

// Appends the low bytes of the value, lowest first: 0x0102 with size 2 gives 02, then 01. Shifting
// makes the result the same on any host byte order.
void PutLe(std::string* bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes->push_back(static_cast<char>(value >> (8 * i)));
}

// The counters are a record's raw 16 bits, which hold the flags together with the seen and missed
// counts.
struct CWord
{
    const char* word;
    uint16_t counters;
};

// A vocabulary file: the count, then the records in the order given.
std::string VocabularyFile(const std::vector<CWord>& words, int64_t count = -1)
{
    // A negative count stands for the true number of records; another value is written as given,
    // so the header can contradict what follows. The parameter has 64 bits so that 0xFFFFFFFF
    // stays positive and is not taken for the default.
    std::string bytes;
    PutLe(&bytes, count < 0 ? static_cast<uint32_t>(words.size()) : static_cast<uint32_t>(count),
          4);
    for (const CWord& word : words)
    {
        PutLe(&bytes, Hash(word.word), 4);
        PutLe(&bytes, word.counters, 2);
    }
    return bytes;
}

// Orders by hash, as the file requires, not by spelling.
std::vector<CWord> Sorted(std::vector<CWord> words)
{
    std::sort(words.begin(), words.end(),
              [](const CWord& a, const CWord& b) { return Hash(a.word) < Hash(b.word); });
    return words;
}

std::vector<CWord> Reversed(std::vector<CWord> words)
{
    std::reverse(words.begin(), words.end());
    return words;
}

// Nothing is masked, so a count too large for its field would spill into neighbouring bits. The
// tests pass 31 at most.
uint16_t Counts(uint16_t seen, uint16_t missed)
{
    return static_cast<uint16_t>(seen << VOCABULARY_SEEN_SHIFT | missed << VOCABULARY_MISSED_SHIFT);
}

class Vocabulary : public testing::Test
{
protected:
    Vocabulary()
        : m_installation({"ant", "ants", "bee", "cat", "cats", "dog", "dogs", "eel", "emu", "gnu",
                          "gnus", "moss", "tea", "teas", "yak"},
                         {"bee", "tea"})
    {
        // The value is copied before setenv, which may invalidate the pointer getenv returned.
        const char* home = std::getenv("LEXAVANT_HOME");
        m_savedHome = home ? home : "";
        setenv("LEXAVANT_HOME", m_home.Path().c_str(), 1);
        // Ids name the files in hexadecimal: Ann's is Voc1.dat and Bob's is Voc2a.dat.
        m_database.m_ids = {{"Ann", 1}, {"Bob", 0x2a}};
        CVocabulary::Instance().SetGameServices(&m_database);
    }
    ~Vocabulary() override
    {
        // Shutdown may still write, so it runs while LEXAVANT_HOME names the temporary folder. The
        // database is a member and dies after this body, so the shared instance must let go of it
        // here.
        CVocabulary::Instance().Shutdown();
        CVocabulary::Instance().SetGameServices(nullptr);
        setenv("LEXAVANT_HOME", m_savedHome.c_str(), 1);
    }

    std::string VocabularyPath(const char* name) const
    {
        return m_home.File("Data/" + std::string(name));
    }
    void WriteVocabulary(const char* name, const std::string& bytes) const
    {
        m_home.Write("Data/" + std::string(name), bytes);
    }

    CTutorTestInstallation m_installation;
    CTemporaryFolder m_home;
    std::string m_savedHome;
    CFakePlayerDatabase m_database;
};
} // namespace

TEST_F(Vocabulary, TrainingWeights)
{
    // There is a record for each way a word can be known: played by this player, played by an
    // opponent, or met in training. yak has none and takes the highest weight here, 2, while eel,
    // seen three times without a miss, falls to 1/9.
    WriteVocabulary("Voc1.dat", VocabularyFile(Sorted({{"ant", VOCABULARY_PLAYED},
                                                       {"cat", Counts(4, 2)},
                                                       {"dog", VOCABULARY_OPPONENT_PLAYED},
                                                       {"eel", Counts(3, 0)},
                                                       {"tea", VOCABULARY_OPPONENT_PLAYED}})));
    EXPECT_DOUBLE_EQ(0.25, GetWordTrainingWeight("Ann", "ant"));
    EXPECT_DOUBLE_EQ(0.5, GetWordTrainingWeight("Ann", "cat"));
    EXPECT_DOUBLE_EQ(1.0, GetWordTrainingWeight("Ann", "dog"));
    EXPECT_DOUBLE_EQ(1.0 / 9, GetWordTrainingWeight("Ann", "eel"));
    EXPECT_DOUBLE_EQ(2.0, GetWordTrainingWeight("Ann", "yak"));
    // A common word is common whatever the file says of it.
    EXPECT_DOUBLE_EQ(0.25, GetWordTrainingWeight("Ann", "tea"));
    // tea carries the same flag as dog, which gives 2 below, but its place in the common list
    // makes the answer 1.
    EXPECT_EQ(1, LookupWordStats("Ann", "tea", nullptr, nullptr));

    // No count is negative, so the checks below show that the lookup wrote both values.
    int32_t seen = -1, missed = -1;
    EXPECT_EQ(0, LookupWordStats("Ann", "cat", &seen, &missed));
    EXPECT_EQ(4, seen);
    EXPECT_EQ(2, missed);
    EXPECT_EQ(1, LookupWordStats("Ann", "ant", &seen, &missed));
    EXPECT_EQ(0, seen);
    EXPECT_EQ(2, LookupWordStats("Ann", "dog", nullptr, nullptr));
    EXPECT_EQ(0, LookupWordStats("Ann", "yak", &seen, &missed));

    // Another player's statistics are that player's own.
    EXPECT_DOUBLE_EQ(2.0, GetWordTrainingWeight("Bob", "cat"));
    EXPECT_DOUBLE_EQ(0.5, GetWordTrainingWeight("Ann", "cat"));
}

TEST_F(Vocabulary, EncountersHalveBothCountsPastThirtyOne)
{
    struct Case
    {
        uint16_t seen, missed;
        bool miss;
        uint16_t seenAfter, missedAfter;
    };
    // With 31 and 31 a miss makes 32 and 32, and both are halved to 16. With 31 and 6 a hit makes
    // 32 and 6, which become 16 and 3: the missed count is halved too, although it is far from the
    // limit.
    const Case cases[] = {
        {31, 31, true, 16, 16}, {31, 6, false, 16, 3}, {0, 0, true, 1, 1}, {4, 2, false, 5, 2}};
    // The flags and the bits above the counts stay as they are.
    const uint16_t kept = VOCABULARY_PLAYED | 0xF000;
    CVocabulary& vocabulary = CVocabulary::Instance();
    for (const Case& test : cases)
    {
        // The last case's vocabulary is saved and dropped first. In the other order that save
        // would overwrite the file written for this case.
        vocabulary.Shutdown();
        WriteVocabulary("Voc1.dat",
                        VocabularyFile({{"gnu", static_cast<uint16_t>(
                                                    kept | Counts(test.seen, test.missed))}}));
        ASSERT_TRUE(vocabulary.SelectPlayer("Ann"));
        const int32_t record = vocabulary.FindOrAddWord("gnu", false);
        ASSERT_EQ(0, record);
        vocabulary.CountEncounter(record, test.miss);
        EXPECT_EQ(kept | Counts(test.seenAfter, test.missedAfter), vocabulary.GetCounters(record))
            << test.seen << "/" << test.missed;
    }
    // A failed find returns -1, and passing it on must do no harm.
    vocabulary.CountEncounter(-1, true);
}

TEST_F(Vocabulary, RecordsStaySortedAndRoundTrip)
{
    CVocabulary& vocabulary = CVocabulary::Instance();
    ASSERT_TRUE(vocabulary.SelectPlayer("Bob"));
    const char* words[] = {"yak", "ant", "moss", "emu", "gnu", "dog"};
    for (const char* word : words)
        ASSERT_GE(vocabulary.FindOrAddWord(word, true), 0);
    EXPECT_EQ(6u, vocabulary.GetRecordCount());
    EXPECT_EQ(-1, vocabulary.FindOrAddWord("eel", false));
    // One missed encounter raises both counts, which gives the 1 and 1 read back from the file
    // below.
    vocabulary.CountEncounter(vocabulary.FindOrAddWord("emu", false), true);
    vocabulary.Shutdown();

    // The file of id 0x2a, in lowercase hexadecimal.
    const std::string bytes = m_home.Read("Data/Voc2a.dat");
    // Four bytes of count and six records of six bytes make 40.
    ASSERT_EQ(4u + 6u * 6u, bytes.size());
    uint32_t previous = 0;
    for (size_t i = 0; i < 6; ++i)
    {
        uint32_t hash = 0;
        // Records start at offsets 4, 10, 16 and so on, not all multiples of four, so the hash is
        // copied out instead of read through a cast pointer.
        std::memcpy(&hash, bytes.data() + 4 + 6 * i, 4);
        if (i > 0)
        {
            EXPECT_LT(previous, hash);
        }
        previous = hash;
    }
    int32_t seen = 0, missed = 0;
    LookupWordStats("Bob", "emu", &seen, &missed);
    EXPECT_EQ(1, seen);
    EXPECT_EQ(1, missed);

    // A vocabulary of one record finds it.
    vocabulary.Shutdown();
    WriteVocabulary("Voc1.dat", VocabularyFile({{"moss", VOCABULARY_OPPONENT_PLAYED}}));
    EXPECT_EQ(2, LookupWordStats("Ann", "moss", nullptr, nullptr));
}

TEST_F(Vocabulary, MarksAWordAndItsPlural)
{
    CVocabulary& vocabulary = CVocabulary::Instance();
    // This marks cats too, because the plural is listed. The next call adds the opponent's flag to
    // that same record, so cats ends with both.
    vocabulary.MarkWordAndPlural("Ann", "cat", VOCABULARY_PLAYED);
    vocabulary.MarkWordAndPlural("Ann", "cats", VOCABULARY_OPPONENT_PLAYED);
    vocabulary.MarkWordAndPlural("Ann", "eel", VOCABULARY_PLAYED);
    // A word outside the word list gets no record.
    vocabulary.MarkWordAndPlural("Ann", "xyzzy", VOCABULARY_PLAYED);
    EXPECT_EQ(VOCABULARY_PLAYED, vocabulary.GetCounters(vocabulary.FindOrAddWord("cat", false)));
    EXPECT_EQ(VOCABULARY_PLAYED | VOCABULARY_OPPONENT_PLAYED,
              vocabulary.GetCounters(vocabulary.FindOrAddWord("cats", false)));
    // Eels is not listed; moss ends in "s" and gets no plural.
    EXPECT_EQ(VOCABULARY_PLAYED, vocabulary.GetCounters(vocabulary.FindOrAddWord("eel", false)));
    EXPECT_EQ(-1, vocabulary.FindOrAddWord("eels", false));
    EXPECT_EQ(-1, vocabulary.FindOrAddWord("xyzzy", false));
    vocabulary.MarkWordAndPlural("Ann", "moss", VOCABULARY_PLAYED);
    EXPECT_EQ(-1, vocabulary.FindOrAddWord("mosss", false));
    // The records are cat, cats, eel and moss; the failed finds above added none.
    EXPECT_EQ(4u, vocabulary.GetRecordCount());
}

TEST_F(Vocabulary, PlayersAreFoundByTheirIdAndUnknownNamesAreNeverSaved)
{
    CVocabulary& vocabulary = CVocabulary::Instance();
    // Before any game has ended, the lookup of a named player reads that player's own file.
    WriteVocabulary("Voc2a.dat", VocabularyFile({{"dog", VOCABULARY_PLAYED}}));
    EXPECT_EQ(1, LookupWordStats("Bob", "dog", nullptr, nullptr));
    EXPECT_EQ(0, LookupWordStats("Ann", "dog", nullptr, nullptr));
    vocabulary.MarkWordAndPlural("Ann", "yak", VOCABULARY_PLAYED);
    // Each change of name swaps the loaded vocabulary. Ann's new word has to survive the switch to
    // Bob and back, and must not turn up among Bob's.
    EXPECT_EQ(1, LookupWordStats("Bob", "dog", nullptr, nullptr));
    EXPECT_EQ(0, LookupWordStats("Bob", "yak", nullptr, nullptr));
    EXPECT_EQ(1, LookupWordStats("Ann", "yak", nullptr, nullptr));
    vocabulary.Shutdown();
    EXPECT_EQ(4u + 6u, m_home.Read("Data/Voc1.dat").size());
    // Bob's words were only read, so that file must come back byte for byte.
    EXPECT_EQ(VocabularyFile({{"dog", VOCABULARY_PLAYED}}), m_home.Read("Data/Voc2a.dat"));

    // Nobody of that name: an empty vocabulary that is kept apart and never written.
    vocabulary.MarkWordAndPlural("Zed", "gnu", VOCABULARY_PLAYED);
    EXPECT_TRUE(vocabulary.IsLoaded());
    EXPECT_FALSE(vocabulary.IsSaveable());
    EXPECT_EQ(1, LookupWordStats("Zed", "gnu", nullptr, nullptr));
    EXPECT_EQ(0, LookupWordStats("Ann", "gnu", nullptr, nullptr));
    vocabulary.Shutdown();
    // These are the names that ids 0 and -1 would give in hexadecimal.
    EXPECT_FALSE(std::filesystem::exists(VocabularyPath("Voc0.dat")));
    EXPECT_FALSE(std::filesystem::exists(VocabularyPath("Vocffffffff.dat")));
    // The mark on gnu could be read while Zed's vocabulary was loaded; nothing was written, so it
    // is gone now.
    EXPECT_EQ(0, LookupWordStats("Zed", "gnu", nullptr, nullptr));

    // Without a player database every name is unknown.
    vocabulary.SetGameServices(nullptr);
    EXPECT_EQ(0, LookupWordStats("Bob", "dog", nullptr, nullptr));
    EXPECT_FALSE(vocabulary.IsSaveable());
}

TEST_F(Vocabulary, DamagedFilesGiveAnEmptyVocabularyAndAreLeftAlone)
{
    struct Damage
    {
        const char* what;
        std::string bytes;
    };
    // A sound file has 4 + 6 × count bytes and strictly rising hashes, and each entry breaks one
    // of these rules. The cut record keeps 8 of its 10 bytes. The two-byte count states its length
    // because a plain literal would end at the zero.
    const std::vector<Damage> damages = {
        {"count beyond the records", VocabularyFile({{"dog", VOCABULARY_PLAYED}}, 3)},
        {"count of four thousand million",
         VocabularyFile({{"dog", VOCABULARY_PLAYED}}, 0xFFFFFFFF)},
        {"count below the records", VocabularyFile(Sorted({{"dog", 1}, {"cat", 1}}), 1)},
        {"record cut short", VocabularyFile({{"dog", VOCABULARY_PLAYED}}).substr(0, 8)},
        {"count cut short", std::string("\x01\x00", 2)},
        {"records out of order", VocabularyFile(Reversed(Sorted({{"dog", 1}, {"cat", 1}})))},
        {"a record twice", VocabularyFile({{"dog", 1}, {"dog", 1}})},
    };
    CVocabulary& vocabulary = CVocabulary::Instance();
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.what);
        vocabulary.Shutdown();
        WriteVocabulary("Voc1.dat", damage.bytes);
        EXPECT_EQ(0, LookupWordStats("Ann", "dog", nullptr, nullptr));
        EXPECT_EQ(0u, vocabulary.GetRecordCount());
        // The mark gives the vocabulary something to save, so the comparison below proves that the
        // damaged file is not overwritten.
        vocabulary.MarkWordAndPlural("Ann", "yak", VOCABULARY_PLAYED);
        vocabulary.Shutdown();
        EXPECT_EQ(damage.bytes, m_home.Read("Data/Voc1.dat"));
    }
}

TEST_F(Vocabulary, RecordsTheWordsOfANormalGame)
{
    CGameRules* rules = CreateStandardRulesB();
    CGameState game;
    game.Init(rules, 2);
    game.SetInitialRack(0, "catsxyz");
    game.SetInitialRack(1, "dogsabc");
    game.ReplayTo(0);
    CMove cat("cat", -1, -1, 7, 6, true, 0, 0, false, 3);
    ASSERT_EQ(MOVE_APPLIED, game.PlayMove(&cat));
    // The pass returns the turn to seat 0, so one seat plays both words.
    CMove pass("");
    ASSERT_EQ(MOVE_APPLIED, game.PlayMove(&pass));
    CMove cats("cats", -1, -1, 7, 6, true, 0, 0, false, 1);
    ASSERT_EQ(MOVE_APPLIED, game.PlayMove(&cats));

    RecordGameVocabulary("Bob", &game, 1, 0x2a);
    CVocabulary& vocabulary = CVocabulary::Instance();
    EXPECT_EQ(0x2a, vocabulary.GetPlayerId());
    // Seat 0 played both: opponent words for Bob, with cat's plural.
    EXPECT_EQ(VOCABULARY_OPPONENT_PLAYED,
              vocabulary.GetCounters(vocabulary.FindOrAddWord("cat", false)));
    EXPECT_EQ(VOCABULARY_OPPONENT_PLAYED,
              vocabulary.GetCounters(vocabulary.FindOrAddWord("cats", false)));
    // cat already brought cats in as its plural; playing cats sets the same flag again and adds no
    // third record.
    EXPECT_EQ(2u, vocabulary.GetRecordCount());

    RecordGameVocabulary("Ann", &game, 0, 1);
    EXPECT_EQ(1, LookupWordStats("Ann", "cats", nullptr, nullptr));
    vocabulary.Shutdown();
    // Bob's words were still unsaved when Ann's game was recorded, so the switch must have written
    // them.
    EXPECT_EQ(2, LookupWordStats("Bob", "cat", nullptr, nullptr));
    DeleteGameRules(rules);
}

TEST_F(Vocabulary, RecordsWhatATrainingRoundMetAndMissed)
{
    CGameRules* rules = CreateSchoolRules3();
    rules->m_minWordLength = 3;
    rules->m_maxWordLength = 4;
    rules->m_targetWords = 2;
    CGameState game;
    game.Init(rules, 1);
    // These letters spell just two listed words of three or four letters, cat and tea. The round
    // finds cat, counted as seen, and leaves tea, counted as seen and missed. That tea is a common
    // word doesn't keep it from being counted.
    game.SetInitialRack(0, "aect");
    game.ReplayTo(0);
    CMove cat("cat");
    cat.Set("cat", 0, 0, true, -1, -1, false, 3);
    ASSERT_EQ(MOVE_APPLIED, game.PlayMove(&cat));

    RecordGameVocabulary("Ann", &game, 0, 1);
    CVocabulary& vocabulary = CVocabulary::Instance();
    EXPECT_EQ(Counts(1, 0), vocabulary.GetCounters(vocabulary.FindOrAddWord("cat", false)));
    EXPECT_EQ(Counts(1, 1), vocabulary.GetCounters(vocabulary.FindOrAddWord("tea", false)));
    EXPECT_EQ(2u, vocabulary.GetRecordCount());
    DeleteGameRules(rules);
}
