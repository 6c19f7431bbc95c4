#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CLexiconCursor;

// A mix of the bits of a value (the split-mix finaliser): the letters' keys, and the filters'
// bit positions.
constexpr uint64_t MixBits(uint64_t value)
{
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

inline constexpr std::array<uint64_t, 128> kBingoLetterKeys = []
{
    std::array<uint64_t, 128> keys = {};
    for (uint64_t code = 0; code < keys.size(); ++code)
        keys[code] = MixBits(code);
    return keys;
}();

// The letter sets of the words of a word graph, made once per graph: whether a set of rack tiles
// can be played alone or through letters on the board. Bit filters answer, for the words' letter
// sets and for those sets less one letter (a blank's word): they may say yes for letters that make
// no word (about one time in 100), never no for letters that make one. The shorter words' filters
// are small enough to stay in the cache.
class CBingoTable
{
public:
    // The shortest words the filters hold.
    static constexpr int32_t kShortestWord = 7;

    explicit CBingoTable(const CLexiconCursor& cursor);

    // The key of a set of letters is the sum of its letters' keys.
    static uint64_t LetterKey(char letter)
    {
        return kBingoLetterKeys[static_cast<unsigned char>(letter) & 127];
    }
    // Whether the letters of the key, with that many blanks more, may make such a word; with two
    // blanks or more always.
    bool MayMakeWord(uint64_t key, int32_t blanks) const;
    // The same for the words shorter than the shortest above.
    bool MayMakeShortWord(uint64_t key, int32_t blanks) const;
    // Starts reading what MayMakeWord will read for the key, so that lookups overlap.
    void Prefetch(uint64_t key, int32_t blanks) const;
    // What the filters take in memory.
    size_t Bytes() const;

private:
    void AddWords(const uint32_t* graph, uint32_t list, int32_t length, uint64_t key,
                  uint32_t letters);

    std::vector<uint64_t> m_words;
    std::vector<uint64_t> m_wordsLessOne;
    std::vector<uint64_t> m_shortWords;
    std::vector<uint64_t> m_shortWordsLessOne;
};

// The table of the cursor's graph, made at its first request and kept until the graph is freed;
// null for a cursor without a graph. Requests may come from any thread.
const CBingoTable* BingoTableOf(const CLexiconCursor& cursor);
