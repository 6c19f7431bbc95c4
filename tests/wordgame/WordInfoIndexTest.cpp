/*
 * Checks the word index from key packing up to text lookup, using index and text files written
 * into a temporary folder. The index is a file of fixed-size records linked by number, where the
 * bit a record tests chooses between its two links, and each record carries an offset into the
 * text file. Hand-made records pin down the layout, damaged and random ones exercise the failure
 * paths, and the last test feeds a builder's output back through the lookup. The open index
 * outlives a single call, so each fixture test closes it at the end.
 */
#include "wordgame/WordInfoIndex.h"
#include "wordgame/RegistryValue.h"

#include "tests/support/TemporaryFolder.h"
#include "tools/mkwordinfo/WordInfoIndexBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{
// Writes the lowest byte first whatever the machine's byte order, so the expected file bytes are
// the same everywhere. 0x1234 in two bytes becomes 34 12.
void PutLe(std::string* bytes, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes->push_back(static_cast<char>(value >> (8 * i)));
}

// One 23-byte record, written field by field at the layout's offsets.
std::string Record(uint32_t zero, uint32_t one, uint16_t bit, std::vector<uint8_t> key,
                   uint32_t offset)
{
    // Callers give just the leading key bytes. The resize fills the rest with zeros, which keeps
    // the offset field that follows at its fixed place.
    key.resize(kWordInfoKeySize);
    std::string bytes;
    PutLe(&bytes, zero, 4);
    PutLe(&bytes, one, 4);
    PutLe(&bytes, bit, 2);
    bytes.append(key.begin(), key.end());
    PutLe(&bytes, offset, 4);
    return bytes;
}

// Root, "cat" (key bits 0 1 5 12 14, testing bit 14) and "dog" (bits 2 5 6 7 8 10 11 12, testing
// bit 12), as inserting cat and then dog makes them.
const std::string kCatAndDogIndex = Record(1, 0, 71, {}, 0) + Record(2, 1, 14, {0x23, 0x50}, 0) +
                                    Record(0, 2, 12, {0xE4, 0x1D}, 28);
// The first entry takes 10 + 2 + 14 + 2 = 28 bytes, which is the offset stored in dog's record.
// The whole string is 50 bytes long, the first offset that is out of range.
const std::string kCatAndDogTexts = "CAT (noun)\r\nA small feline\r\nDOG (noun)\r\nA canine\r\n";

class WordInfoIndex : public testing::Test
{
protected:
    // Install hands over only the path of the index, and one test hands over no path at all, so
    // the override has to be in place before any lookup.
    void SetUp() override { SetInstallPathOverride(m_folder.Path()); }
    void TearDown() override
    {
        // The index is shared by the whole process. Closing it here keeps one test's records out
        // of the next, and happens while m_folder still exists, since members are destroyed after
        // TearDown.
        CloseWordInfoIndex();
        ClearInstallPathOverride();
    }

    void Install(const std::string& index, const std::string& texts)
    {
        m_folder.Write("OrvexNA/Index.ifl", index);
        m_folder.Write("OrvexNA/String.fil", texts);
        // The result is ignored on purpose: tests with damaged files also come through here and
        // judge by the lookup instead.
        OpenWordInfoIndex(m_folder.File("OrvexNA/Index.ifl").c_str());
    }

    std::string Text(const char* word, size_t size = 64)
    {
        // The x filling shows up in the result if the lookup does not end the text itself. The
        // size must be at least 1 to leave room for the terminator.
        std::vector<char> buffer(size, 'x');
        if (!LookupWordInfo(word, buffer.data(), buffer.size()))
            return "(none)";
        return buffer.data();
    }

    CTemporaryFolder m_folder;
};
} // namespace

TEST(WordInfoKey, PacksFiveBitsPerLetterLowBitFirst)
{
    uint8_t key[kWordInfoKeySize];
    MakeWordInfoKey("cat", key);
    const uint8_t cat[kWordInfoKeySize] = {0x23, 0x50};
    EXPECT_EQ(0, std::memcmp(key, cat, kWordInfoKeySize));

    // Any character but a letter is 27 (11011).
    MakeWordInfoKey("-", key);
    EXPECT_EQ(0x1B, key[0]);

    uint8_t upper[kWordInfoKeySize];
    MakeWordInfoKey("CaT", upper);
    MakeWordInfoKey("cat", key);
    EXPECT_EQ(0, std::memcmp(key, upper, kWordInfoKeySize));

    // Fourteen letters and two bits of the fifteenth: z (11010) and v (10110) agree there.
    uint8_t other[kWordInfoKeySize];
    MakeWordInfoKey("abcdefghijklmnz", key);
    MakeWordInfoKey("abcdefghijklmnv", other);
    EXPECT_EQ(0, std::memcmp(key, other, kWordInfoKeySize));
    MakeWordInfoKey("abcdefghijklmnzzzz", other);
    EXPECT_EQ(0, std::memcmp(key, other, kWordInfoKeySize));
    // y is 11001, so its two low bits are 01 where z has 10. The keys therefore differ in the last
    // bits they keep.
    MakeWordInfoKey("abcdefghijklmny", other);
    EXPECT_NE(0, std::memcmp(key, other, kWordInfoKeySize));

    EXPECT_EQ(0u, GetWordInfoKeyBit(key, 72));
    EXPECT_EQ(0u, GetWordInfoKeyBit(key, 65535));
}

TEST_F(WordInfoIndex, FindsTheEntriesOfAHandMadeIndex)
{
    Install(kCatAndDogIndex, kCatAndDogTexts);
    EXPECT_TRUE(LookupWordInfo("cat", nullptr, 0));
    EXPECT_TRUE(LookupWordInfo("DOG", nullptr, 0));
    // cab has bits 14 and 12 clear, so its links lead from record 1 to record 2 and back to the
    // root, whose key is not cab's. cats has bit 14 set like cat and reaches cat's record, where
    // only the full key comparison tells them apart.
    EXPECT_FALSE(LookupWordInfo("cab", nullptr, 0));
    EXPECT_FALSE(LookupWordInfo("cats", nullptr, 0));
    EXPECT_FALSE(LookupWordInfo("", nullptr, 0));

    // The text runs on past its end mark: the caller cuts it.
    EXPECT_EQ(kCatAndDogTexts.substr(28), Text("dog"));
    // A size of 8 leaves seven characters and the terminator, and a size of 1 leaves the
    // terminator alone.
    EXPECT_EQ("CAT (no", Text("Cat", 8));
    EXPECT_EQ("", Text("cat", 1));

    WordInfoRecord record;
    uint8_t key[kWordInfoKeySize];
    MakeWordInfoKey("dog", key);
    // The result is the record's number in the file, with the root as 0. Bit 14 of dog is clear,
    // which leads from record 1 to record 2, and bit 12 is set, which links record 2 to itself.
    EXPECT_EQ(2u, FindWordInfoRecord(&record, key));
    EXPECT_EQ(28u, record.m_textOffset);
    EXPECT_EQ(12u, record.m_bit);
}

TEST_F(WordInfoIndex, AMissLeavesTheBufferAsItWas)
{
    Install(kCatAndDogIndex, kCatAndDogTexts);
    char buffer[16] = "unchanged";
    // w is 10111, so cow has bit 14 set and ends at cat's record with a different key.
    EXPECT_FALSE(LookupWordInfo("cow", buffer, sizeof buffer));
    EXPECT_FALSE(LookupWordInfo("", buffer, sizeof buffer));
    EXPECT_STREQ("unchanged", buffer);
}

TEST_F(WordInfoIndex, MissingFiles)
{
    // No texts: the entry is there, its text is not.
    Install(kCatAndDogIndex, "");
    std::filesystem::remove(m_folder.File("OrvexNA/String.fil"));
    char buffer[16] = "unchanged";
    EXPECT_TRUE(LookupWordInfo("cat", nullptr, 0));
    EXPECT_FALSE(LookupWordInfo("cat", buffer, sizeof buffer));
    EXPECT_STREQ("unchanged", buffer);

    // No index: nothing has an entry, and the installation is not written to.
    std::filesystem::remove(m_folder.File("OrvexNA/Index.ifl"));
    EXPECT_FALSE(OpenWordInfoIndex(m_folder.File("OrvexNA/Index.ifl").c_str()));
    EXPECT_FALSE(LookupWordInfo("cat", nullptr, 0));
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("OrvexNA/Index.ifl")));
}

TEST_F(WordInfoIndex, OpensTheInstalledIndexAtTheFirstLookup)
{
    m_folder.Write("OrvexNA/Index.ifl", kCatAndDogIndex);
    m_folder.Write("OrvexNA/String.fil", kCatAndDogTexts);
    // Install is not used here because it would open the index. With nothing open, the lookup has
    // to find the file through the install path.
    CloseWordInfoIndex();
    EXPECT_EQ("CAT (noun)", Text("cat", 11));
}

TEST_F(WordInfoIndex, DamagedFilesGiveNoEntry)
{
    struct Damage
    {
        const char* what;
        std::string index;
        std::string texts;
        const char* word;
    };
    // Whole records end at 23, 46 and 69 bytes, so the cut at 60 falls inside the third and the
    // cut at 22 one byte short of the first. In the link case, dog has bit 14 clear and follows
    // link 7 in a file of two records.
    const std::vector<Damage> damages = {
        {"index cut inside dog's record", kCatAndDogIndex.substr(0, 60), kCatAndDogTexts, "dog"},
        {"index shorter than its root", kCatAndDogIndex.substr(0, 22), kCatAndDogTexts, "cat"},
        {"link past the end", Record(1, 0, 71, {}, 0) + Record(7, 1, 14, {0x23, 0x50}, 0),
         kCatAndDogTexts, "dog"},
        {"text offset past the end of the texts",
         Record(1, 0, 71, {}, 0) + Record(0, 1, 14, {0x23, 0x50}, 4000), kCatAndDogTexts, "cat"},
        {"text offset at the end of the texts",
         Record(1, 0, 71, {}, 0) + Record(0, 1, 14, {0x23, 0x50}, 50), kCatAndDogTexts, "cat"},
        {"huge text offset", Record(1, 0, 71, {}, 0) + Record(0, 1, 14, {0x23, 0x50}, 0xFFFFFFFF),
         kCatAndDogTexts, "cat"},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.what);
        Install(damage.index, damage.texts);
        char buffer[16] = "unchanged";
        EXPECT_FALSE(LookupWordInfo(damage.word, buffer, sizeof buffer));
        EXPECT_STREQ("unchanged", buffer);
    }

    // A root that tests a bit beyond the key reads it as 0 and still finds cat.
    Install(Record(1, 0, 500, {}, 0) + Record(0, 1, 14, {0x23, 0x50}, 0), kCatAndDogTexts);
    EXPECT_TRUE(LookupWordInfo("cat", nullptr, 0));
}

TEST_F(WordInfoIndex, RandomBytesNeverCrash)
{
    // The fixed seed repeats the same files on every run, so a failing round can be reproduced.
    std::mt19937 random(7);
    const char* words[] = {"cat", "dog", "a", "zzzzzzzzzzzzzzzzzz", "quiz", "x"};
    for (int round = 0; round < 200; ++round)
    {
        std::string index(random() % 400, 0);
        for (char& byte : index)
            byte = static_cast<char>(random());
        // Small links, so that walks go deep into the file rather than off it at once.
        for (size_t at = 0; at + 8 <= index.size(); at += kWordInfoRecordSize)
        {
            // Links run from 0 to 19, while at most 399 bytes hold no more than 17 whole records,
            // so some links still point past the end.
            index[at] = static_cast<char>(random() % 20);
            index[at + 1] = index[at + 2] = index[at + 3] = 0;
            index[at + 4] = static_cast<char>(random() % 20);
            index[at + 5] = index[at + 6] = index[at + 7] = 0;
        }
        // The remainder keeps the texts at 0 to 49 bytes, always shorter than the full string.
        const std::string texts = kCatAndDogTexts.substr(0, random() % kCatAndDogTexts.size());
        Install(index, texts);
        // A word found reads a piece of the texts, ended within the buffer; one not found
        // leaves the buffer as it was.
        for (const char* word : words)
        {
            char buffer[32];
            std::memset(buffer, '#', sizeof buffer);
            if (LookupWordInfo(word, buffer, sizeof buffer))
            {
                const char* end = static_cast<const char*>(std::memchr(buffer, 0, sizeof buffer));
                ASSERT_NE(end, nullptr) << word;
                EXPECT_NE(texts.find(std::string(buffer, static_cast<size_t>(end - buffer))),
                          std::string::npos)
                    << word;
            }
            else
                EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '#'))
                    << word;
        }
    }
}

TEST_F(WordInfoIndex, BuilderRoundTrip)
{
    std::mt19937 random(11);
    std::set<std::string> words;
    while (words.size() < 10000)
    {
        std::string word(1 + random() % 15, 'a');
        for (char& letter : word)
            letter = static_cast<char>('a' + random() % 26);
        words.insert(word);
    }
    std::vector<std::string> inserted, others;
    // The set is sorted and the words go to the two lists in turn, 5000 each. Absent words are
    // thus close neighbours of present ones, which makes wrong matches more likely to show.
    for (const std::string& word : words)
        (inserted.size() <= others.size() ? inserted : others).push_back(word);

    CWordInfoIndexBuilder builder;
    EXPECT_FALSE(builder.Insert("", 0));
    std::string texts;
    for (const std::string& word : inserted)
    {
        // The size before appending is the offset at which this word's own text begins.
        ASSERT_TRUE(builder.Insert(word.c_str(), static_cast<uint32_t>(texts.size())));
        texts += word + "\n";
    }
    // A word already present is refused. The size check below also proves that neither refused
    // insert left a record: 5000 words and the root make 5001.
    EXPECT_FALSE(builder.Insert(inserted.front().c_str(), 0));
    const std::vector<uint8_t> bytes = builder.FileBytes();
    EXPECT_EQ((inserted.size() + 1) * kWordInfoRecordSize, bytes.size());
    Install(std::string(bytes.begin(), bytes.end()), texts);

    // The buffer holds the word, its newline and the terminator, which cuts the text just before
    // the next word's entry.
    for (const std::string& word : inserted)
        ASSERT_EQ(word + "\n", Text(word.c_str(), word.size() + 2)) << word;
    for (const std::string& word : others)
        ASSERT_FALSE(LookupWordInfo(word.c_str(), nullptr, 0)) << word;
}
