/*
 * Checks the tables that turn a word into a share of a total, first with files packed by hand and
 * then with files from the builder. A file starts with a count and a total, followed by pairs of
 * key and float weight in ascending unsigned key order, and a word's value is its weight divided
 * by the total. Files that break these rules must give 0 for the word looked up. The builder tests
 * check merging, ordering and the relative size of weights, and load the built bytes through the
 * same reader.
 */
#include "wordgame/WordValueTable.h"
#include "wordgame/RegistryValue.h"

#include "tests/support/TemporaryFolder.h"
#include "tools/mkvalues/ValueTableBuilder.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <string>
#include <vector>

namespace
{
struct CWeight
{
    uint32_t key;
    float weight;
};

void PutLe32(std::string* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes->push_back(static_cast<char>(value >> (8 * i)));
}

// The count and total are written as given, not worked out from the entries, so a test can make a
// header that contradicts its contents. The header takes 8 bytes and each entry another 8.
std::string TableFile(uint32_t count, uint32_t total, const std::vector<CWeight>& entries)
{
    std::string bytes;
    PutLe32(&bytes, count);
    PutLe32(&bytes, total);
    for (const CWeight& entry : entries)
    {
        PutLe32(&bytes, entry.key);
        // The weight is stored as the bit pattern of the float, so it goes through the same byte
        // order as the integers.
        PutLe32(&bytes, std::bit_cast<uint32_t>(entry.weight));
    }
    return bytes;
}

// Words whose keys fall below and above 2^31, for the unsigned order.
struct CKeyedWords
{
    CKeyedWords()
    {
        // The hash decides which list a word lands in, so tests that need words from a list must
        // check its size before indexing it.
        const char* candidates[] = {"cat", "dog", "ox", "zebra", "quiz", "jam", "at", "be"};
        for (const char* word : candidates)
            (WordValueKey(word) < 0x80000000u ? low : high).push_back(word);
    }
    std::vector<std::string> low;
    std::vector<std::string> high;
};

class WordValueTable : public testing::Test
{
protected:
    // Each call uses a new table, so nothing carries over from an earlier file. The result of
    // LoadFile is dropped because a failed load shows up as a value of 0.
    double Load(const std::string& bytes, const char* word)
    {
        m_folder.Write("table.dat", bytes);
        CWordValueTable table("table.dat");
        table.LoadFile(m_folder.File("table.dat"));
        return table.Value(word);
    }

    CTemporaryFolder m_folder;
    CKeyedWords m_words;
};
} // namespace

TEST_F(WordValueTable, FindsEveryEntryInUnsignedKeyOrder)
{
    // Two low keys and one from 2^31 up are needed: a signed comparison would take the high key as
    // negative and sort it before the others.
    ASSERT_GE(m_words.low.size(), 2u);
    ASSERT_GE(m_words.high.size(), 1u);
    const std::string& a = m_words.low[0];
    const std::string& b = m_words.low[1];
    const std::string& top = m_words.high[0];
    uint32_t ka = WordValueKey(a.c_str()), kb = WordValueKey(b.c_str());
    std::string first = a, second = b;
    // Entries must be in ascending key order or the file is rejected. Each word is swapped along
    // with its key so that the expected values still belong to it.
    if (ka > kb)
    {
        std::swap(ka, kb);
        std::swap(first, second);
    }
    // The values are 3/12, 6/12 and 1.5/12, all exact in binary. The weights add up to 10.5, which
    // shows that the divisor is the total in the header and not a sum of the entries.
    const std::string file =
        TableFile(3, 12, {{ka, 3}, {kb, 6}, {WordValueKey(top.c_str()), 1.5f}});
    EXPECT_DOUBLE_EQ(0.25, Load(file, first.c_str()));
    EXPECT_DOUBLE_EQ(0.5, Load(file, second.c_str()));
    EXPECT_DOUBLE_EQ(0.125, Load(file, top.c_str()));
    EXPECT_DOUBLE_EQ(0, Load(file, "notaword"));

    // A single entry is the smallest search: it must find its own key and still reject another.
    EXPECT_DOUBLE_EQ(1, Load(TableFile(1, 4, {{ka, 4}}), first.c_str()));
    EXPECT_DOUBLE_EQ(0, Load(TableFile(1, 4, {{ka, 4}}), second.c_str()));
}

TEST_F(WordValueTable, DamagedOrMissingFilesGiveEmptyTables)
{
    const std::string& word = m_words.low[0];
    const uint32_t key = WordValueKey(word.c_str());
    // Only the top bit differs, so under unsigned order this key is the larger one, while a signed
    // comparison would reverse the pair.
    const uint32_t other = key ^ 0x80000000u;
    struct Damage
    {
        const char* what;
        std::string bytes;
    };
    // With a count of 0xFFFFFFFF, 8 + 8 * count wraps to 0 in 32 bits, so a size check done in
    // that width would accept the file. The cut at 13 leaves five bytes of an eight-byte entry. A
    // NaN compares false with everything, so a plain test for weights below zero does not catch
    // it.
    const std::vector<Damage> damages = {
        {"count larger than the entries", TableFile(3, 12, {{key, 3}, {key + 1, 3}})},
        {"count beyond any file", TableFile(0xFFFFFFFF, 12, {{key, 3}})},
        {"cut inside an entry", TableFile(1, 12, {{key, 3}}).substr(0, 13)},
        {"header only in part", TableFile(1, 12, {}).substr(0, 5)},
        {"keys out of order",
         TableFile(2, 12, {{std::max(key, other), 3}, {std::min(key, other), 3}})},
        {"a key twice", TableFile(2, 12, {{key, 3}, {key, 3}})},
        {"negative weight", TableFile(1, 12, {{key, -3}})},
        {"weight not a number", TableFile(1, 12, {{key, std::bit_cast<float>(0x7FC00000u)}})},
        {"no total", TableFile(1, 0, {{key, 3}})},
        {"empty file", ""},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.what);
        EXPECT_DOUBLE_EQ(0, Load(damage.bytes, word.c_str()));
    }
    CWordValueTable missing("missing.dat");
    EXPECT_FALSE(missing.LoadFile(m_folder.File("missing.dat")));
    EXPECT_DOUBLE_EQ(0, missing.Value(word.c_str()));
}

TEST_F(WordValueTable, LoadsTheInstalledTablesAtTheirFirstUse)
{
    const uint32_t key = WordValueKey("cat");
    // Both files hold the same key and weight but totals of 4 and 8, so the results 1/4 and 1/8
    // tell which table answered.
    m_folder.Write("OrvexNA/WordValue.dat", TableFile(1, 4, {{key, 1}}));
    m_folder.Write("OrvexNA/HookValue.dat", TableFile(1, 8, {{key, 1}}));
    SetInstallPathOverride(m_folder.Path());
    // Tables loaded earlier in the process would be used again, so they are dropped once the
    // override is set. The second release keeps these small tables from reaching later tests.
    CWordValueTable::ReleaseTables();
    EXPECT_DOUBLE_EQ(0.25, CWordValueTable::WordValue("cat"));
    EXPECT_DOUBLE_EQ(0.125, CWordValueTable::HookValue("cat"));
    EXPECT_DOUBLE_EQ(0, CWordValueTable::HookValue("dog"));
    CWordValueTable::ReleaseTables();
    ClearInstallPathOverride();
}

TEST(ValueTableBuilder, EveryWordWeighsAtLeastOneAndCollidingKeysMerge)
{
    // act and ass share their whole 64-bit hash.
    ASSERT_EQ(WordValueKey("act"), WordValueKey("ass"));
    const std::vector<std::string> words = {"act", "ass", "at",      "ate",     "bat", "jinx",
                                            "qi",  "zzz", "aeinrst", "retains", "eat", "tea"};
    const std::set<std::string> common = {"act", "at", "eat", "tea", "bat"};
    for (const auto& entries : {BuildWordValues(words, common), BuildHookValues(words, common)})
    {
        // Twelve words give eleven entries because act and ass fall under one key.
        ASSERT_EQ(words.size() - 1, entries.size());
        uint64_t total = 0;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            EXPECT_GE(entries[i].m_weight, 1u);
            if (i > 0)
            {
                // Strictly less, because the loader refuses equal keys as well as descending ones.
                EXPECT_LT(entries[i - 1].m_key, entries[i].m_key);
            }
            total += entries[i].m_weight;
        }

        CTemporaryFolder folder;
        const std::vector<uint8_t> bytes = ValueTableFileBytes(entries);
        folder.Write("table.dat", std::string(bytes.begin(), bytes.end()));
        CWordValueTable table("table.dat");
        ASSERT_TRUE(table.LoadFile(folder.File("table.dat")));
        // Value divides by the total, so multiplying by it gives the weight back, and each word,
        // act and ass included, must reach 1.
        EXPECT_EQ(total, table.Total());
        for (const std::string& word : words)
            EXPECT_GE(table.Value(word.c_str()) * static_cast<double>(total), 1.0) << word;
    }
}

TEST(ValueTableBuilder, WeightsFollowDrawChancesAndObscurity)
{
    const std::vector<std::string> words = {"at",   "ate", "bat",  "eat",
                                            "jinx", "tea", "tine", "zzz"};
    // Returns 0 for a word without an entry. Built weights start at 1, so an absent word cannot be
    // mistaken for a light one.
    auto weightOf = [](const std::vector<CValueTableEntry>& entries, const char* word)
    {
        for (const CValueTableEntry& entry : entries)
        {
            if (entry.m_key == WordValueKey(word))
                return entry.m_weight;
        }
        return 0u;
    };
    const std::vector<CValueTableEntry> plain = BuildWordValues(words, {});
    // Anagrams share their draw chances; the common one weighs less.
    const std::vector<CValueTableEntry> withCommon = BuildWordValues(words, {"eat"});
    EXPECT_EQ(weightOf(plain, "eat"), weightOf(plain, "tea"));
    EXPECT_LT(weightOf(withCommon, "eat"), weightOf(withCommon, "tea"));
    // One z in the bag: zzz cannot be drawn without blanks, yet weighs 1.
    EXPECT_EQ(1u, weightOf(plain, "zzz"));
    // Words are measured against others of their length.
    EXPECT_LT(weightOf(plain, "jinx"), weightOf(plain, "tine"));
    // bat and tea share a and t, so the comparison comes down to b against e.
    EXPECT_LT(weightOf(plain, "bat"), weightOf(plain, "tea"));

    // ate hooks e onto at, bat hooks b; eat hooks nothing in this list.
    const std::vector<CValueTableEntry> hooks = BuildHookValues(words, {});
    // Both words extend at by one letter, so the difference comes from the letter added.
    EXPECT_GT(weightOf(hooks, "ate"), weightOf(hooks, "bat"));
    EXPECT_GT(weightOf(hooks, "bat"), 1u);
    // Without its first or last letter jinx leaves inx or jin, and at leaves t or a. None of these
    // is in the list, so both words stay at the minimum.
    EXPECT_EQ(1u, weightOf(hooks, "jinx"));
    EXPECT_EQ(1u, weightOf(hooks, "at"));
}
