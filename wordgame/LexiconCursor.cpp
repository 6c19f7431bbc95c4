#include "wordgame/LexiconCursor.h"

#include "wordgame/Lexicon.h"
#include "wordgame/LexiconSteps.h"
#include "wordgame/SubtractiveRng.h"
#include "wordgame/TileCounts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

// Loading has checked the graph (Lexicon.cpp): lists end inside it, child indexes are in range
// and letters are a-z, so the walks below index the steps, the tile counts and the masks without
// further checks. Every walk is bounded by the word buffer. A walk holds the step it stands on:
// its child list's letters let it go straight to the letters it can lay, in list order, so words
// are offered in the order of the lists.

namespace
{
constexpr int32_t kLongestWord = kLexiconWordBufferSize - 1;
// A pick retries when a walk ends on a letter that completes no word: in the q-as-qu graph a q
// that no u followed is a dead end.
constexpr int kPickAttempts = 100;
// The masks of a line without any: every letter on every square.
constexpr uint32_t kAnyLetter[kLexiconWordBufferSize] = {
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};

bool Holds(const uint16_t* counts, char tile)
{
    return static_cast<int16_t>(counts[static_cast<unsigned char>(tile)]) > 0;
}

uint32_t LetterBit(char letter)
{
    return 1u << (letter - 'a');
}

uint32_t LettersHeld(const uint16_t* counts)
{
    uint32_t letters = 0;
    for (char letter = 'a'; letter <= 'z'; ++letter)
        letters |= Holds(counts, letter) ? LetterBit(letter) : 0u;
    return letters;
}

// Without a population-count instruction in the baseline instruction set, std::popcount is a
// library call. A letter set has 26 bits: two look-ups of 13 bits each count it.
constexpr int kCountedBits = 13;
constexpr auto kBitCounts = []
{
    std::array<uint8_t, 1u << kCountedBits> counts{};
    for (uint32_t bits = 1; bits < counts.size(); ++bits)
        counts[bits] = static_cast<uint8_t>(counts[bits >> 1] + (bits & 1u));
    return counts;
}();

int32_t CountLetters(uint32_t letters)
{
    return kBitCounts[letters & ((1u << kCountedBits) - 1)] + kBitCounts[letters >> kCountedBits];
}

char LetterOfBit(uint32_t letters)
{
    return static_cast<char>('a' + std::countr_zero(letters));
}

uint32_t ListLetters(const CLexiconStep& step)
{
    return step.m_letters & kLexiconStepLetters;
}

bool EndsWord(const CLexiconStep& step)
{
    return (step.m_letters & kLexiconStepEndsWord) != 0;
}
} // namespace

CLexiconCursor::CLexiconCursor(const CLexiconCursor& other)
    : m_graph(other.m_graph), m_steps(other.m_steps)
{
}

void CLexiconCursor::Attach(const uint32_t* graph)
{
    m_graph = graph;
    m_steps = LexiconSteps(graph);
    for (CLeftPartSet& set : m_leftPartSets)
    {
        set.m_parts.clear();
        set.m_depth = 0;
    }
}

inline uint32_t CLexiconCursor::FindChild(uint32_t node, char letter) const
{
    if (letter < 'a' || letter > 'z')
        return 0;
    const CLexiconStep step = m_steps[node];
    const uint32_t bit = LetterBit(letter);
    return ListLetters(step) & bit ? NodeOf(step.m_list, ListLetters(step), bit) : 0;
}

uint32_t CLexiconCursor::NodeOf(uint32_t list, uint32_t listLetters, uint32_t letterBit)
{
    return list + CountLetters(listLetters & (letterBit - 1));
}

uint32_t CLexiconCursor::LayableLetters() const
{
    return Holds(m_counts, kBlankTile) ? ~0u : m_rackLetters;
}

bool CLexiconCursor::IsWord(const char* word) const
{
    if (!m_graph || !word || !*word)
        return false;
    uint32_t node = 0;
    for (const char* c = word; *c; ++c)
    {
        node = FindChild(node, *c);
        if (node == 0)
            return false;
    }
    return EndsWord(m_steps[node]);
}

void CLexiconCursor::PickWord(char* out, CSubtractiveRng& rng)
{
    out[0] = 0;
    if (!m_graph)
        return;
    for (int attempt = 0; attempt < kPickAttempts; ++attempt)
    {
        if (PickOnce(out, rng))
            return;
    }
    out[0] = 0;
}

bool CLexiconCursor::PickOnce(char* out, CSubtractiveRng& rng) const
{
    // Only siblings that end a word or lead on count, so a walk never takes a dead end when a
    // sibling would do; in a plain graph every node does one or the other.
    auto leadsOn = [this](uint32_t i) { return EndsWord(m_steps[i]) || m_steps[i].m_list != 0; };
    uint32_t taken = 0;
    int32_t length = 0;
    while (m_steps[taken].m_list != 0 && length < kLongestWord)
    {
        if (EndsWord(m_steps[taken]) && (rng.Next() & 1u))
            break;
        const uint32_t list = m_steps[taken].m_list;
        const uint32_t listLetters = ListLetters(m_steps[taken]);
        uint32_t live = 0;
        for (uint32_t i = list; i < list + static_cast<uint32_t>(CountLetters(listLetters)); ++i)
            live += leadsOn(i) ? 1 : 0;
        if (live == 0)
            break;
        uint32_t choice = rng.Next() % live;
        uint32_t letters = listLetters;
        for (uint32_t i = list;; ++i, letters &= letters - 1)
        {
            if (leadsOn(i) && choice-- == 0)
            {
                taken = i;
                break;
            }
        }
        out[length++] = LetterOfBit(letters);
    }
    out[length] = 0;
    return EndsWord(m_steps[taken]);
}

bool CLexiconCursor::FollowsToWord(uint32_t node, const char* letters) const
{
    for (const char* c = letters; *c; ++c)
    {
        node = FindChild(node, *c);
        if (node == 0)
            return false;
    }
    return EndsWord(m_steps[node]);
}

const char* CLexiconCursor::WalkPrefix(const char* parts, const uint16_t* counts)
{
    m_length = 0;
    if (parts && counts)
    {
        const uint32_t held = Holds(counts, kBlankTile) ? ~0u : LettersHeld(counts);
        for (uint32_t fits = FittingLetters(parts, held); fits != 0; fits &= fits - 1)
            m_word[m_length++] = LetterOfBit(fits);
    }
    m_word[m_length] = 0;
    return m_word;
}

uint32_t CLexiconCursor::FittingLetters(const char* parts, uint32_t held) const
{
    if (!m_graph || !parts)
        return 0;
    const char* after = parts + std::strlen(parts) + 1;
    uint32_t node = 0;
    for (const char* c = parts; *c; ++c)
    {
        node = FindChild(node, *c);
        if (node == 0)
            return 0;
    }
    const uint32_t list = m_steps[node].m_list;
    const uint32_t listLetters = ListLetters(m_steps[node]);
    uint32_t fits = 0;
    for (uint32_t letters = listLetters & held; letters != 0; letters &= letters - 1)
    {
        const uint32_t bit = letters & -letters;
        if (FollowsToWord(NodeOf(list, listLetters, bit), after))
            fits |= bit;
    }
    return fits;
}

// m_rackLetters says which letters the counts hold, so only a blank's count is read.
inline char CLexiconCursor::TakeTile(char letter)
{
    // A blank only stands in for a letter the rack has run out of, so each word is found once.
    const uint32_t bit = LetterBit(letter);
    char tile = 0;
    if (m_rackLetters & bit)
        tile = letter;
    else if (Holds(m_counts, kBlankTile))
        tile = kBlankTile;
    else
        return 0;
    const auto left = static_cast<int16_t>(--m_counts[static_cast<unsigned char>(tile)]);
    ++m_tilesTaken;
    if (tile != kBlankTile && left <= 0)
        m_rackLetters &= ~bit;
    return tile;
}

inline void CLexiconCursor::ReturnTile(char tile)
{
    const auto held = static_cast<int16_t>(++m_counts[static_cast<unsigned char>(tile)]);
    --m_tilesTaken;
    if (tile != kBlankTile && held > 0)
        m_rackLetters |= LetterBit(tile);
}

bool CLexiconCursor::BeginLine(uint16_t* counts, const char* pattern, LineCallback callback,
                               void* argument, int32_t start, const uint32_t* masks, bool stacking,
                               int32_t lineLength)
{
    m_lineLength = std::clamp(lineLength, 0, kLongestWord);
    if (!m_graph || !counts || !pattern || !callback || start < 0 || start >= m_lineLength)
        return false;
    m_counts = counts;
    m_pattern = pattern;
    m_lineCallback = callback;
    m_argument = argument;
    m_start = start;
    m_masks = masks ? masks : kAnyLetter;
    m_stacking = stacking ? 1 : 0;
    m_length = 0;
    m_tilesTaken = 0;
    m_rackLetters = LettersHeld(counts);
    return true;
}

void CLexiconCursor::EnumeratePattern(uint16_t* counts, const char* pattern, LineCallback callback,
                                      void* argument, int32_t start, int32_t longestLeft,
                                      const uint32_t* masks, bool stacking, int32_t lineLength,
                                      uint32_t skippedLengths, uint32_t blankFreeLengths)
{
    if (!BeginLine(counts, pattern, callback, argument, start, masks, stacking, lineLength))
        return;
    m_skippedLengths = skippedLengths;
    m_blankFreeLengths = blankFreeLengths;
    const int32_t longest = std::min(longestLeft, start);
    // The known left parts serve an empty start square, the only kind without stacking.
    if (longest > kLongestLeftPart || pattern[start] != 0)
        LayLeftPart(0, longest, false);
    else if (longest > 0)
        LayKnownLeftParts(longest);
}

void CLexiconCursor::EnumerateFrom(uint16_t* counts, const char* pattern, LineCallback callback,
                                   void* argument, int32_t start, const uint32_t* masks,
                                   bool stacking, int32_t lineLength)
{
    if (BeginLine(counts, pattern, callback, argument, start, masks, stacking, lineLength))
        MatchSquare(start, 0);
}

// Each left part of up to longest letters that begins some word is laid before the start square
// and continued from there.
void CLexiconCursor::LayLeftPart(uint32_t node, int32_t longest, bool holdsBlank)
{
    if (m_length >= longest)
        return;
    const uint32_t list = m_steps[node].m_list;
    const uint32_t listLetters = ListLetters(m_steps[node]);
    for (uint32_t letters = listLetters & LayableLetters(); letters != 0; letters &= letters - 1)
    {
        const uint32_t bit = letters & -letters;
        const char letter = LetterOfBit(bit);
        const char tile = TakeTile(letter);
        const uint32_t i = NodeOf(list, listLetters, bit);
        const bool blank = holdsBlank || tile == kBlankTile;
        m_word[m_length++] = letter;
        if (!(m_skippedLengths & (1u << m_length)) && ReachesStart(i))
            ContinueLeftPart(i, blank);
        LayLeftPart(i, longest, blank);
        --m_length;
        ReturnTile(tile);
    }
}

void CLexiconCursor::ContinueLeftPart(uint32_t node, bool holdsBlank)
{
    if (!(m_blankFreeLengths & (1u << m_length)))
    {
        MatchSquare(m_start, node);
        return;
    }
    if (holdsBlank)
        return;
    uint16_t& blanks = m_counts[static_cast<unsigned char>(kBlankTile)];
    const uint16_t held = blanks;
    blanks = 0;
    MatchSquare(m_start, node);
    blanks = held;
}

// The set of the same counts is kept, and deepened when longer parts are asked for; other counts
// take the place of the set used before.
void CLexiconCursor::FindLeftPartsOnce(int32_t longest)
{
    auto sameCounts = [this](const CLeftPartSet& set)
    { return std::memcmp(set.m_counts, m_counts, sizeof set.m_counts) == 0; };
    if (!sameCounts(*m_leftParts))
        m_leftParts = &m_leftPartSets[m_leftParts == &m_leftPartSets[0] ? 1 : 0];
    const bool known = sameCounts(*m_leftParts) && m_leftParts->m_depth > 0;
    if (known && longest <= m_leftParts->m_depth)
        return;
    if (known)
        DeepenLeftParts(longest);
    else
    {
        std::memcpy(m_leftParts->m_counts, m_counts, sizeof m_leftParts->m_counts);
        m_leftParts->m_parts.clear();
        FindLeftParts(m_leftParts->m_parts, 0, longest, false);
    }
    m_leftParts->m_depth = longest;
}

// The parts are copied in order, and those as long as the set's depth are followed by the longer
// parts they start. A part copied before its longer ones learns where they end once they are all
// copied, and passes its followers to the part it extends.
void CLexiconCursor::DeepenLeftParts(int32_t longest)
{
    std::vector<CLeftPart>& parts = m_leftParts->m_parts;
    m_shallowerParts.swap(parts);
    parts.clear();
    const int32_t depth = m_leftParts->m_depth;
    const uint32_t rackLetters = m_rackLetters;
    // The copied parts whose longer parts are still being copied: where each is, and where its
    // longer parts ended before.
    struct COpenPart
    {
        size_t m_index;
        uint32_t m_end;
    };
    COpenPart open[kLongestLeftPart];
    int32_t openCount = 0;
    auto closeUntil = [&](uint32_t index)
    {
        while (openCount > 0 && open[openCount - 1].m_end <= index)
        {
            CLeftPart& closed = parts[open[--openCount].m_index];
            closed.m_end = static_cast<uint32_t>(parts.size());
            if (openCount > 0)
                parts[open[openCount - 1].m_index].m_followersOnward |= closed.m_followersOnward;
        }
    };
    const uint32_t partCount = static_cast<uint32_t>(m_shallowerParts.size());
    for (uint32_t index = 0; index < partCount; ++index)
    {
        closeUntil(index);
        const CLeftPart& part = m_shallowerParts[index];
        const size_t copy = parts.size();
        parts.push_back(part);
        parts[copy].m_end = static_cast<uint32_t>(copy + 1);
        if (part.m_length < depth)
        {
            if (part.m_end > index + 1)
                open[openCount++] = {copy, part.m_end};
            continue;
        }
        std::memcpy(m_word, part.m_letters, sizeof part.m_letters);
        std::memcpy(m_leftTiles, part.m_tiles, sizeof part.m_tiles);
        for (int32_t i = 0; i < part.m_length; ++i)
            --m_counts[static_cast<unsigned char>(part.m_tiles[i])];
        m_length = part.m_length;
        m_rackLetters = part.m_rackLetters;
        const uint32_t onward = FindLeftParts(parts, part.m_node, longest, part.m_holdsBlank);
        for (int32_t i = 0; i < part.m_length; ++i)
            ++m_counts[static_cast<unsigned char>(part.m_tiles[i])];
        CLeftPart& deepened = parts[copy];
        deepened.m_end = static_cast<uint32_t>(parts.size());
        deepened.m_followersOnward |= onward;
        if (openCount > 0)
            parts[open[openCount - 1].m_index].m_followersOnward |= deepened.m_followersOnward;
    }
    closeUntil(partCount);
    m_length = 0;
    m_rackLetters = rackLetters;
}

void CLexiconCursor::LayKnownLeftParts(int32_t longest)
{
    FindLeftPartsOnce(longest);
    const uint32_t allowed = m_masks[m_start];
    // Bit n of each: left parts of n tiles, holding no blank or one, are continued.
    const uint32_t continuedLengths = ((2u << longest) - 2u) & ~m_skippedLengths;
    const uint32_t continued[2] = {continuedLengths, continuedLengths & ~m_blankFreeLengths};
    // What the square after the start square asks of the step of the letter laid on it, as
    // LayFromRack lays it: past the line's end to end a word, on a tile to lead onto it (onto
    // any letter with stacking), when empty to end a word or lead to a layable letter it allows.
    const int32_t beyond = m_start + 1;
    uint32_t needed = kLexiconStepEndsWord;
    uint32_t neededLayable = 0;
    if (beyond < m_lineLength && m_pattern[beyond] != 0)
        needed = m_stacking ? kLexiconStepLetters : LetterBit(m_pattern[beyond]);
    else if (beyond < m_lineLength)
        neededLayable = m_masks[beyond] & kLexiconStepLetters;
    // The walks below never change the list.
    const CLeftPart* parts = m_leftParts->m_parts.data();
    const size_t partCount = m_leftParts->m_parts.size();
    for (size_t index = 0; index < partCount;)
    {
        const CLeftPart& part = parts[index];
        // No part from here to m_end is continued (the parts extending one that holds a blank
        // hold it too), or none has a follower the start square allows.
        const uint32_t lengths = continued[part.m_holdsBlank ? 1 : 0];
        if (!(lengths >> part.m_length) || !(part.m_followersOnward & allowed))
        {
            index = part.m_end;
            continue;
        }
        ++index;
        if (!(lengths & (1u << part.m_length)) ||
            !LeadsPastStart(part, part.m_followers & allowed,
                            needed | (neededLayable & part.m_layable)))
            continue;
        std::memcpy(m_word, part.m_letters, sizeof part.m_letters);
        for (int32_t i = 0; i < part.m_length; ++i)
            --m_counts[static_cast<unsigned char>(part.m_tiles[i])];
        m_tilesTaken = part.m_length;
        m_length = part.m_length;
        m_rackLetters = part.m_rackLetters;
        // A blank-free length is walked without the blanks; the check above, made with them,
        // only lets more parts through.
        uint16_t& blanks = m_counts[static_cast<unsigned char>(kBlankTile)];
        const uint16_t held = blanks;
        if (m_blankFreeLengths >> part.m_length & 1u)
            blanks = 0;
        // Some letter fits the start square, and nothing was laid on it yet.
        LayFromRack(m_start, part.m_node);
        blanks = held;
        for (int32_t i = 0; i < part.m_length; ++i)
            ++m_counts[static_cast<unsigned char>(part.m_tiles[i])];
    }
    m_tilesTaken = 0;
    m_length = 0;
    m_rackLetters = LettersHeld(m_counts);
}

// The left parts in the order LayLeftPart lays them, each before the longer ones it starts,
// but for those without followers: on an empty start square they lead nowhere.
uint32_t CLexiconCursor::FindLeftParts(std::vector<CLeftPart>& parts, uint32_t node,
                                       int32_t longest, bool holdsBlank)
{
    if (m_length >= longest)
        return 0;
    uint32_t found = 0;
    const uint32_t list = m_steps[node].m_list;
    const uint32_t listLetters = ListLetters(m_steps[node]);
    for (uint32_t letters = listLetters & LayableLetters(); letters != 0; letters &= letters - 1)
    {
        const uint32_t bit = letters & -letters;
        const uint32_t child = NodeOf(list, listLetters, bit);
        const uint32_t nextLetters = ListLetters(m_steps[child]);
        // Taking the letter's tile can only narrow what the counts lay.
        if (!(nextLetters & LayableLetters()))
            continue;
        const char letter = LetterOfBit(bit);
        m_word[m_length] = letter;
        m_leftTiles[m_length] = TakeTile(letter);
        const bool blank = holdsBlank || m_leftTiles[m_length] == kBlankTile;
        ++m_length;
        const uint32_t layable = LayableLetters();
        if (const uint32_t followers = nextLetters & layable)
        {
            const size_t index = parts.size();
            CLeftPart part{
                child,   static_cast<uint32_t>(index + 1), followers, followers, m_rackLetters,
                layable, static_cast<int8_t>(m_length),    blank,     {},        {}};
            std::memcpy(part.m_letters, m_word, sizeof part.m_letters);
            std::memcpy(part.m_tiles, m_leftTiles, sizeof part.m_tiles);
            parts.push_back(part);
            // The followers are the letters the longer parts go on with.
            if (m_length < longest)
            {
                const uint32_t onward = FindLeftParts(parts, child, longest, blank);
                CLeftPart& extended = parts[index];
                extended.m_end = static_cast<uint32_t>(parts.size());
                extended.m_followersOnward |= onward;
            }
            found |= parts[index].m_followersOnward;
        }
        --m_length;
        ReturnTile(m_leftTiles[m_length]);
    }
    return found;
}

// Whether a letter among candidates laid on the start square after the part has a step
// with a bit of needed: most parts that some letter fits on the start square still find no word.
inline bool CLexiconCursor::LeadsPastStart(const CLeftPart& part, uint32_t candidates,
                                           uint32_t needed) const
{
    const uint32_t list = m_steps[part.m_node].m_list;
    const uint32_t listLetters = ListLetters(m_steps[part.m_node]);
    for (uint32_t letters = candidates; letters != 0; letters &= letters - 1)
        if (m_steps[NodeOf(list, listLetters, letters & -letters)].m_letters & needed)
            return true;
    return false;
}

// Whether a left part ending in node can go on at the start square: on an empty start square
// only a rack tile its mask allows can follow, and most left parts find none.
bool CLexiconCursor::ReachesStart(uint32_t node) const
{
    if (m_pattern[m_start] != 0)
        return true;
    const uint32_t mask = m_masks[m_start];
    return (ListLetters(m_steps[node]) & mask & LayableLetters()) != 0;
}

// The walk has laid node (0: nothing yet) on the square before position.
inline void CLexiconCursor::MatchSquare(int32_t position, uint32_t node)
{
    if (position >= m_lineLength)
    {
        ReportLineWord(position, node);
        return;
    }
    if (m_pattern[position] == 0)
    {
        ReportLineWord(position, node);
        if (ListLetters(m_steps[node]) & m_masks[position] & LayableLetters())
            LayFromRack(position, node);
    }
    else
        LayFromBoard(position, node);
}

void CLexiconCursor::LayFromRack(int32_t position, uint32_t node)
{
    const uint32_t mask = m_masks[position];
    const uint32_t list = m_steps[node].m_list;
    const uint32_t listLetters = ListLetters(m_steps[node]);
    // Every word from here passes the start square and takes a rack tile, so it counts when it
    // ends a word. A letter leads on only when its step has a bit of needed: past the line's end
    // it ends a word; before a tile on the board it leads onto the tile (onto any letter with
    // stacking); before an empty square it ends a word or leads to a layable letter the square
    // allows. The letters layable now hold those layable after the letter's tile is taken.
    const int32_t next = position + 1;
    const bool lineEnds = next >= m_lineLength;
    const char nextSquare = lineEnds ? 0 : m_pattern[next];
    const uint32_t nextMask = lineEnds || nextSquare != 0 ? 0 : m_masks[next] & kLexiconStepLetters;
    const uint32_t layable = LayableLetters();
    uint32_t needed = kLexiconStepEndsWord | (nextMask & layable);
    if (nextSquare != 0)
        needed = m_stacking ? kLexiconStepLetters : LetterBit(nextSquare);
    for (uint32_t letters = listLetters & mask & layable; letters != 0; letters &= letters - 1)
    {
        const uint32_t bit = letters & -letters;
        const uint32_t child = NodeOf(list, listLetters, bit);
        const CLexiconStep step = m_steps[child];
        if (!(step.m_letters & needed))
            continue;
        const char letter = LetterOfBit(bit);
        const char tile = TakeTile(letter);
        m_word[m_length++] = letter;
        if (nextSquare == 0)
        {
            if (EndsWord(step))
                ReportWord(next);
            if (ListLetters(step) & nextMask & LayableLetters())
                LayFromRack(next, child);
        }
        else
            LayFromBoard(next, child);
        --m_length;
        ReturnTile(tile);
    }
}

void CLexiconCursor::LayFromBoard(int32_t position, uint32_t node)
{
    const char square = m_pattern[position];
    if (!m_stacking)
    {
        if (const uint32_t next = FindChild(node, square))
        {
            m_word[m_length++] = square;
            MatchSquare(position + 1, next);
            --m_length;
        }
        return;
    }
    // Stacking: keep the square's letter, or cover it with a rack tile.
    const uint32_t mask = m_masks[position];
    const uint32_t list = m_steps[node].m_list;
    const uint32_t listLetters = ListLetters(m_steps[node]);
    for (uint32_t letters = listLetters & mask & (LayableLetters() | LetterBit(square));
         letters != 0; letters &= letters - 1)
    {
        const uint32_t bit = letters & -letters;
        const char letter = LetterOfBit(bit);
        const char tile = letter == square ? 0 : TakeTile(letter);
        m_word[m_length++] = letter;
        MatchSquare(position + 1, NodeOf(list, listLetters, bit));
        --m_length;
        if (tile)
            ReturnTile(tile);
    }
}

// A word counts only when it reaches past the start square and the rack gave a tile to it: a
// left part alone touches nothing on the board, and a run of board tiles alone is no move.
inline void CLexiconCursor::ReportLineWord(int32_t position, uint32_t node)
{
    if (EndsWord(m_steps[node]) && position > m_start && m_tilesTaken != 0)
        ReportWord(position);
}

// The word buffer holds a word that ends before position.
void CLexiconCursor::ReportWord(int32_t position)
{
    m_word[m_length] = 0;
    m_lineCallback(m_word, position - m_length, m_argument);
}

void CLexiconCursor::EnumerateAnagrams(uint16_t* counts, AnagramCallback callback, void* argument)
{
    if (!m_graph || !counts || !callback)
        return;
    m_counts = counts;
    m_anagramCallback = callback;
    m_argument = argument;
    m_length = 0;
    m_tilesTaken = 0;
    m_rackLetters = LettersHeld(counts);
    m_tilesLeft = 0;
    for (char tile = 'a'; tile <= 'z'; ++tile)
        m_tilesLeft +=
            std::max<int16_t>(static_cast<int16_t>(counts[static_cast<uint8_t>(tile)]), 0);
    m_tilesLeft +=
        std::max<int16_t>(static_cast<int16_t>(counts[static_cast<uint8_t>(kBlankTile)]), 0);
    FindAnagrams(0);
}

void CLexiconCursor::FindAnagrams(uint32_t node)
{
    const uint32_t list = m_steps[node].m_list;
    const uint32_t listLetters = ListLetters(m_steps[node]);
    for (uint32_t letters = listLetters & LayableLetters(); letters != 0; letters &= letters - 1)
    {
        const uint32_t bit = letters & -letters;
        const char letter = LetterOfBit(bit);
        const char tile = TakeTile(letter);
        const uint32_t child = NodeOf(list, listLetters, bit);
        const CLexiconStep step = m_steps[child];
        --m_tilesLeft;
        m_word[m_length++] = letter;
        if (EndsWord(step))
        {
            m_word[m_length] = 0;
            m_anagramCallback(m_word, m_argument);
        }
        if (step.m_list != 0 && m_tilesLeft > 0 && m_length < kLongestWord)
            FindAnagrams(child);
        --m_length;
        ++m_tilesLeft;
        ReturnTile(tile);
    }
}
