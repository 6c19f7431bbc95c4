/*
 * Builds bit filters over the letter sets of a word graph and answers lookups from them.
 * BingoTableOf finds or builds the table under a lock; building walks the graph and adds a key for
 * each word, plus one for the word less each of its different letters. A lookup picks its filter
 * by word length and number of blanks. A hook set at first use drops a table when its graph is
 * freed, so a returned pointer must not outlive the graph.
 */
#include "wordgame/BingoTable.h"

#include "wordgame/CriticalSection.h"
#include "wordgame/Lexicon.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/LexiconNode.h"

#include <bit>
#include <map>
#include <memory>
#include <mutex>

namespace
{
// The filters' sizes in bits, a power of two each.
constexpr int32_t kWordBits = 23;
// A word adds one set for each different letter, so this filter has four times the bits of the
// whole words': 4 MiB against 1 MiB.
constexpr int32_t kLessOneBits = 25;
// 2^19 bits are 64 KiB, and the filter below takes 256 KiB.
constexpr int32_t kShortWordBits = 19;
constexpr int32_t kShortLessOneBits = 21;

// A key sets three bits of one 64-bit word of a filter of 2^bits bits, so that a lookup reads
// one word.
struct CFilterBits
{
    size_t m_word;
    uint64_t m_bits;
};

CFilterBits FilterBits(uint64_t key, int32_t bits)
{
    const uint64_t mixed = MixBits(key);
    // The top bits choose the word, 17 of them for a filter of 2^23 bits, and the low 18 give
    // three positions from 0 to 63. Positions may coincide, and then fewer bits are set.
    return {static_cast<size_t>(mixed >> (64 - (bits - 6))),
            1ull << (mixed & 63) | 1ull << (mixed >> 6 & 63) | 1ull << (mixed >> 12 & 63)};
}

void AddToFilter(std::vector<uint64_t>& filter, int32_t bits, uint64_t key)
{
    const CFilterBits at = FilterBits(key, bits);
    filter[at.m_word] |= at.m_bits;
}

bool InFilter(const std::vector<uint64_t>& filter, int32_t bits, uint64_t key)
{
    const CFilterBits at = FilterBits(key, bits);
    // All the key's bits must be set. Other keys may have set them, hence a false yes; bits are
    // never cleared, so an added key is always found.
    return (filter[at.m_word] & at.m_bits) == at.m_bits;
}

struct CBingoTables
{
    CCriticalSection m_lock;
    // Keyed by the graph's address. Entries must go when the graph does, or a new graph at the
    // same address would get the old one's table.
    std::map<const uint32_t*, std::unique_ptr<CBingoTable>> m_byGraph;
};

void ForgetBingoTable(const uint32_t* graph);

// Never destroyed: the word graphs, freed at exit, drop their tables on the way.
CBingoTables& Tables()
{
    static auto* tables = []
    {
        // Runs once, before the first table can exist, so no table misses the hook.
        SetLexiconFreeHook(ForgetBingoTable);
        return new CBingoTables;
    }();
    return *tables;
}

void ForgetBingoTable(const uint32_t* graph)
{
    CBingoTables& tables = Tables();
    std::lock_guard hold(tables.m_lock);
    tables.m_byGraph.erase(graph);
}
} // namespace

CBingoTable::CBingoTable(const CLexiconCursor& cursor)
    : m_words(size_t{1} << (kWordBits - 6), 0), m_wordsLessOne(size_t{1} << (kLessOneBits - 6), 0),
      m_shortWords(size_t{1} << (kShortWordBits - 6), 0),
      m_shortWordsLessOne(size_t{1} << (kShortLessOneBits - 6), 0)
{
    const uint32_t* graph = cursor.Graph();
    // Without a graph or a root the filters stay empty and answer no for zero or one blank.
    if (const uint32_t root = graph ? FindLexiconRoot(graph) : 0)
        AddWords(graph, root, 0, 0, 0);
}

// Every path of the graph is walked once; letters: the set of letters on it so far.
void CBingoTable::AddWords(const uint32_t* graph, uint32_t list, int32_t length, uint64_t key,
                           uint32_t letters)
{
    for (uint32_t index = list;; ++index)
    {
        const uint32_t node = graph[index];
        const char letter = LexiconNodeLetter(node);
        // A sum ignores order but counts repeats: "on" and "no" share a key, "noon" has another.
        // Overflow wraps, so subtracting a letter's key below undoes its addition exactly.
        const uint64_t wordKey = key + LetterKey(letter);
        const uint32_t wordLetters = letters | 1u << ((letter - 'a') & 31);
        if (LexiconNodeEndsWord(node))
        {
            // length leaves out this node's letter: at length 5 the word has 6 letters and is
            // short, at length 6 it has 7 and is not.
            const bool isShort = length + 1 < kShortestWord;
            AddToFilter(isShort ? m_shortWords : m_words, isShort ? kShortWordBits : kWordBits,
                        wordKey);
            // Takes away each different letter once, lowest bit first: "letter" adds four sets,
            // without one l, e, t or r.
            for (uint32_t rest = wordLetters; rest != 0; rest &= rest - 1)
                AddToFilter(isShort ? m_shortWordsLessOne : m_wordsLessOne,
                            isShort ? kShortLessOneBits : kLessOneBits,
                            wordKey - LetterKey(static_cast<char>('a' + std::countr_zero(rest))));
        }
        // Not an else: a word may end here and also begin longer ones.
        if (LexiconNodeChild(node) != 0)
            AddWords(graph, LexiconNodeChild(node), length + 1, wordKey, wordLetters);
        if (LexiconNodeIsLast(node))
            break;
    }
}

bool CBingoTable::MayMakeWord(uint64_t key, int32_t blanks) const
{
    if (blanks == 0)
        return InFilter(m_words, kWordBits, key);
    if (blanks == 1)
        return InFilter(m_wordsLessOne, kLessOneBits, key);
    // No filter covers two missing letters, so the caller has to search for itself.
    return true;
}

void CBingoTable::Prefetch(uint64_t key, int32_t blanks) const
{
    // Only a hint to the processor: it must pick the same filter and word as MayMakeWord to be of
    // use, but cannot change an answer.
    if (blanks == 0)
        __builtin_prefetch(&m_words[FilterBits(key, kWordBits).m_word]);
    else if (blanks == 1)
        __builtin_prefetch(&m_wordsLessOne[FilterBits(key, kLessOneBits).m_word]);
}

bool CBingoTable::MayMakeShortWord(uint64_t key, int32_t blanks) const
{
    if (blanks == 0)
        return InFilter(m_shortWords, kShortWordBits, key);
    if (blanks == 1)
        return InFilter(m_shortWordsLessOne, kShortLessOneBits, key);
    return true;
}

size_t CBingoTable::Bytes() const
{
    return sizeof(uint64_t) * (m_words.size() + m_wordsLessOne.size() + m_shortWords.size() +
                               m_shortWordsLessOne.size());
}

const CBingoTable* BingoTableOf(const CLexiconCursor& cursor)
{
    const uint32_t* graph = cursor.Graph();
    if (!graph)
        return nullptr;
    CBingoTables& tables = Tables();
    // Held while a table is built, so two threads never build the same one; others wait, even for
    // another graph.
    std::lock_guard hold(tables.m_lock);
    // The lookup leaves an empty entry for a new graph. If building throws, it stays empty and the
    // next request tries again.
    std::unique_ptr<CBingoTable>& table = tables.m_byGraph[graph];
    if (!table)
        table = std::make_unique<CBingoTable>(cursor);
    return table.get();
}
