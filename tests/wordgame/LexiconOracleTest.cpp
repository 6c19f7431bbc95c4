// The line and anagram enumerations against brute force over a small random lexicon.
#include "wordgame/LexiconCursor.h"
#include "wordgame/TileCounts.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/wordgame/LexiconTestGraphs.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Draws index this with random() % 8, so they cover the eight letters and never reach the
// terminator. So few letters make the words overlap and share prefixes.
constexpr char kAlphabet[] = "aeilnrst";
// Bit 0 is 'a' and bit 25 is 'z', the numbering Bit() uses.
constexpr uint32_t kAllLetters = (1u << 26) - 1;

using Placement = std::pair<std::string, int32_t>;

// The fixed seed gives every test the same 200 words. The set drops repeated draws, so the loop
// counts distinct words, and it hands them back sorted, which the binary search in the WalkPrefix
// test and the unsorted expected list in the anagram test rely on.
std::vector<std::string> FixtureWords()
{
    std::mt19937 random(2024);
    std::set<std::string> words;
    while (words.size() < 200)
    {
        // 2 + 0..5 gives words of two to seven letters.
        std::string word(2 + random() % 6, 'a');
        for (char& c : word)
            c = kAlphabet[random() % 8];
        words.insert(word);
    }
    return {words.begin(), words.end()};
}

// One random problem, read by both the brute force and the cursor. A pattern square of 0 is empty;
// masks has an entry for each square; counts is indexed by the letter's character code, with the
// blanks under kBlankTile.
struct CLine
{
    // Exactly the line's length, with no terminator: reading past the end trips the sanitizer.
    std::vector<char> pattern;
    std::vector<uint32_t> masks;
    TileCounts counts = {};
    int32_t start = 0;
    // 0 means the word begins exactly at start and selects EnumerateFrom; anything above 0 allows
    // that many squares before start and selects EnumeratePattern.
    int32_t longestLeft = 0;
    bool stacking = false;
};

uint32_t Bit(char letter)
{
    return 1u << (letter - 'a');
}

// All choices come from the one generator in a fixed order, so adding, dropping or moving a draw
// changes this line and all that follow it in the test.
CLine RandomLine(std::mt19937& random, bool leftPart)
{
    CLine line;
    // 5 + 0..10 gives 5 to 15 squares.
    const int32_t length = 5 + static_cast<int32_t>(random() % 11);
    line.pattern.assign(length, 0);
    line.masks.assign(length, 0);
    for (int32_t p = 0; p < length; ++p)
    {
        if (random() % 4 == 0)
            line.pattern[p] = kAlphabet[random() % 8];
        // Every letter, none, or a few.
        const uint32_t kind = random() % 10;
        // Kinds 0 to 2 allow every letter, kind 3 leaves the mask at 0 so that no letter fits, and
        // kinds 4 to 9 draw four letters, fewer where a draw repeats.
        if (kind < 3)
            line.masks[p] = kAllLetters;
        else if (kind > 3)
        {
            for (int k = 0; k < 4; ++k)
                line.masks[p] |= Bit(kAlphabet[random() % 8]);
        }
    }
    line.start = static_cast<int32_t>(random() % length);
    if (leftPart)
    {
        // This may exceed start, even when start is 0; the clearing loop and BruteForce both clip
        // the left part at the line's first square.
        line.longestLeft = 1 + static_cast<int32_t>(random() % 7);
        // The caller keeps the squares a left part may take free.
        for (int32_t p = std::max(0, line.start - line.longestLeft); p < line.start; ++p)
            line.pattern[p] = 0;
    }
    line.stacking = random() % 3 == 0;
    const int tiles = 1 + static_cast<int>(random() % 7);
    const int blanks = static_cast<int>(random() % 3);
    // The first tiles become blanks, so the rack size holds even when blanks exceeds tiles: one
    // tile with two blanks drawn gives a rack of a single blank.
    for (int t = 0; t < tiles; ++t)
        ++line.counts[static_cast<uint8_t>(t < blanks ? kBlankTile : kAlphabet[random() % 8])];
    return line;
}

// Whether the rack holds the letters, a blank standing for any letter it lacks.
bool RackHolds(const TileCounts& counts, const std::string& letters)
{
    // Sums the shortage letter by letter. With the rack a, t and one blank, "tat" needs two t and
    // holds one, so it lacks 1 and passes; "tatt" lacks 2 and fails. Clamping at zero keeps a
    // surplus of one letter from paying for the lack of another.
    int lacking = 0;
    for (char letter = 'a'; letter <= 'z'; ++letter)
        lacking +=
            std::max<int>(0, static_cast<int>(std::count(letters.begin(), letters.end(), letter)) -
                                 counts[static_cast<uint8_t>(letter)]);
    return lacking <= counts[static_cast<uint8_t>(kBlankTile)];
}

// Whether word fits the line at position: left squares (before start) take rack tiles freely,
// the rest follow the squares and masks; it covers start, takes a rack tile and ends at an empty
// square or the line's end.
bool Fits(const CLine& line, const std::string& word, int32_t position)
{
    const int32_t length = static_cast<int32_t>(line.pattern.size());
    const int32_t end = position + static_cast<int32_t>(word.size());
    // A word ending at or before start doesn't cover it: with start 5 and position 3, "at" ends at
    // 5 and is turned down, while "ate" ends at 6 and goes on. The bounds test also keeps the loop
    // below inside the pattern and masks.
    if (position < 0 || end > length || end <= line.start)
        return false;
    // Stopping against an occupied square would leave its letter attached to the word, so the word
    // has to run through it or stop earlier.
    if (end < length && line.pattern[end] != 0)
        return false;
    std::string fromRack;
    for (int32_t p = position; p < end; ++p)
    {
        const char letter = word[p - position];
        const char square = line.pattern[p];
        // Neither the mask nor the square is consulted here; RandomLine has emptied the squares a
        // left part can reach.
        if (p < line.start)
            fromRack += letter;
        else if (square != 0 && !line.stacking)
        {
            // Without stacking, an occupied square must already show the letter. It costs no tile
            // and its mask is not asked.
            if (letter != square)
                return false;
        }
        else
        {
            // Reached for an empty square, or for any square when stacking. The mask applies even
            // where the stacked letter equals the one already there, but such a letter takes no
            // tile; an empty square is 0, so it always takes one.
            if (!(line.masks[p] & Bit(letter)))
                return false;
            if (letter != square)
                fromRack += letter;
        }
    }
    return !fromRack.empty() && RackHolds(line.counts, fromRack);
}

// Tries every word at each position allowed and leaves the judgement to Fits. The result is sorted
// by word, then position, to compare with Enumerate.
std::vector<Placement> BruteForce(const std::vector<std::string>& words, const CLine& line)
{
    std::vector<Placement> found;
    for (const std::string& word : words)
    {
        const int32_t size = static_cast<int32_t>(word.size());
        if (line.longestLeft == 0)
        {
            if (Fits(line, word, line.start))
                found.emplace_back(word, line.start);
            continue;
        }
        // The left part stops short of the whole word so that one letter lands on start. With
        // start 2, longestLeft 5 and a four-letter word, left runs over 1 and 2.
        for (int32_t left = 1; left <= std::min(line.longestLeft, line.start) && left < size;
             ++left)
        {
            if (Fits(line, word, line.start - left))
                found.emplace_back(word, line.start - left);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// argument is the vector of placements. The word is copied into a string, so nothing depends on
// the pointer after the call; the tests count on a return of 0 letting the enumeration continue.
int32_t CollectPlacement(const char* word, int32_t position, void* argument)
{
    static_cast<std::vector<Placement>*>(argument)->emplace_back(word, position);
    return 0;
}

int32_t CollectWord(const char* word, void* argument)
{
    static_cast<std::vector<std::string>*>(argument)->emplace_back(word);
    return 0;
}

// Labels a failed comparison, with '.' for an empty square. The masks are not printed, so a
// failure that turns on them needs the trial replayed from its seed.
std::string Describe(const CLine& line)
{
    std::string text = "pattern ";
    for (char square : line.pattern)
        text += square ? square : '.';
    char rack[64];
    LettersToString(line.counts, rack, sizeof rack);
    return text + " start " + std::to_string(line.start) + " left " +
           std::to_string(line.longestLeft) + " rack " + rack + (line.stacking ? " stacking" : "");
}

// The framework builds a new fixture for each test, so no test inherits what another's walks left
// in the cursor.
class LexiconOracle : public testing::Test
{
protected:
    void SetUp() override
    {
        m_words = FixtureWords();
        m_graph = LoadWordGraph(m_folder, m_words, false);
        ASSERT_NE(m_graph, nullptr);
        m_cursor.Attach(m_graph.get());
    }

    // Sorts the placements but keeps duplicates, so one reported twice fails the comparison with
    // BruteForce.
    std::vector<Placement> Enumerate(CLine& line, uint32_t blankFreeLengths = 0)
    {
        std::vector<Placement> found = EnumerateInWalkOrder(m_cursor, line, blankFreeLengths);
        std::sort(found.begin(), found.end());
        return found;
    }

    // Takes the cursor as a parameter so that a test can walk with its own copies, and leaves the
    // placements in the order the callback received them.
    static std::vector<Placement> EnumerateInWalkOrder(CLexiconCursor& cursor, CLine& line,
                                                       uint32_t blankFreeLengths = 0)
    {
        TileCounts before;
        std::memcpy(before, line.counts, sizeof before);
        std::vector<Placement> found;
        const int32_t length = static_cast<int32_t>(line.pattern.size());
        if (line.longestLeft > 0)
            cursor.EnumeratePattern(line.counts, line.pattern.data(), CollectPlacement, &found,
                                    line.start, line.longestLeft, line.masks.data(), line.stacking,
                                    length, 0, blankFreeLengths);
        else
            cursor.EnumerateFrom(line.counts, line.pattern.data(), CollectPlacement, &found,
                                 line.start, line.masks.data(), line.stacking, length);
        // The walk gets the caller's own counts, so each call checks that it put back every tile
        // it took. EXPECT is used because ASSERT can't appear in a function that returns a value.
        EXPECT_EQ(std::memcmp(before, line.counts, sizeof before), 0) << "counts restored";
        return found;
    }

    CTemporaryFolder m_folder;
    std::vector<std::string> m_words;
    GraphPointer m_graph;
    // Declared after m_graph and so destroyed before it: the graph outlives the cursor attached to
    // it.
    CLexiconCursor m_cursor;
};
} // namespace

TEST_F(LexiconOracle, EnumerateFromFindsExactlyTheWordsThatFit)
{
    std::mt19937 random(7);
    size_t total = 0;
    for (int trial = 0; trial < 3000; ++trial)
    {
        CLine line = RandomLine(random, false);
        const std::vector<Placement> expected = BruteForce(m_words, line);
        ASSERT_EQ(Enumerate(line), expected) << Describe(line);
        total += expected.size();
    }
    // Guards against an empty success: if hardly any line admitted a word, comparing empty lists
    // would pass and prove nothing.
    EXPECT_GT(total, 1000u) << "the random lines find words";
}

TEST_F(LexiconOracle, EnumeratePatternFindsExactlyTheWordsThatFit)
{
    std::mt19937 random(11);
    size_t total = 0;
    for (int trial = 0; trial < 3000; ++trial)
    {
        CLine line = RandomLine(random, true);
        const std::vector<Placement> expected = BruteForce(m_words, line);
        ASSERT_EQ(Enumerate(line), expected) << Describe(line);
        total += expected.size();
    }
    EXPECT_GT(total, 1000u) << "the random lines find words";
}

TEST_F(LexiconOracle, EnumeratePatternLaysNoBlankAfterTheLeftPartsOfBlankFreeLengths)
{
    std::mt19937 random(19);
    size_t withheld = 0;
    for (int trial = 0; trial < 3000; ++trial)
    {
        CLine line = RandomLine(random, true);
        // Bit n marks left parts of n squares. Bit 0 is cleared because left parts here have one
        // to seven squares.
        const auto blankFreeLengths = static_cast<uint32_t>(random() % 256) & ~1u;
        CLine withoutBlanks = line;
        withoutBlanks.counts[static_cast<uint8_t>(kBlankTile)] = 0;
        std::vector<Placement> expected;
        for (const Placement& placement : BruteForce(m_words, line))
        {
            // The subtraction binds first, then the shift. With start 5 and position 2 the left
            // part is 3 long, so a mask of 8 gives 1 and the placement must do without blanks.
            const bool blankFree = (blankFreeLengths >> (line.start - placement.second) & 1u) != 0;
            // On a marked length a placement stays only if the rack without its blanks can still
            // lay the whole word.
            if (!blankFree || Fits(withoutBlanks, placement.first, placement.second))
                expected.push_back(placement);
            else
                ++withheld;
        }
        ASSERT_EQ(Enumerate(line, blankFreeLengths), expected)
            << Describe(line) << " blank-free lengths " << blankFreeLengths;
    }
    EXPECT_GT(withheld, 100u) << "the random lines lay blanks on blank-free lengths";
}

// A cursor finds the left parts of a rack as deep as the walks ask and deepens them when a later
// walk asks for longer ones: it lays them as a cursor finding them all at once does.
TEST_F(LexiconOracle, LeftPartsDeepenedLaterComeInTheOrderOfThoseFoundAtOnce)
{
    std::mt19937 random(23);
    size_t total = 0;
    for (int trial = 0; trial < 1000; ++trial)
    {
        CLine line = RandomLine(random, true);
        line.stacking = false;
        if (line.pattern[line.start] != 0)
            continue;
        const int32_t longest = line.longestLeft;
        // m_cursor itself never walks in this test, so both copies start from a cursor that has
        // only been attached.
        CLexiconCursor deepening(m_cursor);
        // Even trials deepen by one and odd trials by two: for a longest of 6, that is 1, 2, 3, 4,
        // 5 or 1, 3, 5 before the full walk.
        for (line.longestLeft = 1; line.longestLeft < longest; line.longestLeft += 1 + trial % 2)
            EnumerateInWalkOrder(deepening, line);
        // The loop can step past the target, as from 5 to 7 when longest is 6, so the length is
        // set back.
        line.longestLeft = longest;
        CLexiconCursor atOnce(m_cursor);
        const std::vector<Placement> expected = EnumerateInWalkOrder(atOnce, line);
        ASSERT_EQ(EnumerateInWalkOrder(deepening, line), expected) << Describe(line);
        // Matching order alone would pass if both cursors missed the same words, so the set is
        // checked against brute force too.
        std::vector<Placement> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, BruteForce(m_words, line)) << Describe(line);
        total += expected.size();
    }
    EXPECT_GT(total, 1000u) << "the random lines find words";
}

TEST_F(LexiconOracle, EnumerateAnagramsFindsEachFormableWordOnce)
{
    std::mt19937 random(13);
    for (int trial = 0; trial < 500; ++trial)
    {
        TileCounts counts = {};
        const int tiles = 1 + static_cast<int>(random() % 9);
        const int blanks = static_cast<int>(random() % 3);
        for (int t = 0; t < tiles; ++t)
            ++counts[static_cast<uint8_t>(t < blanks ? kBlankTile : kAlphabet[random() % 8])];
        std::vector<std::string> expected;
        for (const std::string& word : m_words)
        {
            if (static_cast<int>(word.size()) <= tiles && RackHolds(counts, word))
                expected.push_back(word);
        }
        std::vector<std::string> found;
        m_cursor.EnumerateAnagrams(counts, CollectWord, &found);
        // Only found needs sorting. Duplicates stay in, so a word reported twice fails.
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found, expected) << "trial " << trial;
    }
}

TEST_F(LexiconOracle, WalkPrefixFindsTheLettersThatFit)
{
    std::mt19937 random(17);
    for (int trial = 0; trial < 2000; ++trial)
    {
        const std::string& word = m_words[random() % m_words.size()];
        // The hole may be the first or last letter, which leaves before or after empty.
        const size_t hole = random() % word.size();
        const std::string before = word.substr(0, hole);
        const std::string after = word.substr(hole + 1);
        TileCounts counts = {};
        for (int t = 0; t < 3; ++t)
            ++counts[static_cast<uint8_t>(random() % 4 == 0 ? kBlankTile
                                                            : kAlphabet[random() % 8])];
        // Built from a to z, so WalkPrefix must return its letters in alphabetical order, each
        // once.
        std::string expected;
        for (char letter = 'a'; letter <= 'z'; ++letter)
        {
            const bool held = counts[static_cast<uint8_t>(letter)] || counts['?'];
            if (held && std::binary_search(m_words.begin(), m_words.end(), before + letter + after))
                expected += letter;
        }
        // For "rate" with the hole at 1 this holds r, 0, t, e, 0. Only a pointer is passed, with
        // no length, so both terminators are needed; they are added as characters because a "\0"
        // literal would append nothing.
        const std::string parts = before + '\0' + after + '\0';
        ASSERT_EQ(m_cursor.WalkPrefix(parts.c_str(), counts), expected) << before << "_" << after;
    }
}
