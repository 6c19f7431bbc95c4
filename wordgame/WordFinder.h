#pragma once

#include <cstddef>
#include <cstdint>

// An answer of a search: a lowercase word of at most 15 letters and its terminating zero.
constexpr size_t kFinderAnswerSize = 16;
using FinderAnswer = char[kFinderAnswerSize];

// Filter modes of a search.
constexpr int32_t FINDER_ANY = 0;
constexpr int32_t FINDER_JQXZ = 1;
constexpr int32_t FINDER_VOWEL_HEAVY = 2;
constexpr int32_t FINDER_CONSONANT_HEAVY = 3;

// The state one search shares with the filter that judges each word of the walk.
struct WordFinderQuery
{
    int32_t m_count;
    int32_t m_capacity;
    // Null: the search only counts.
    FinderAnswer* m_answers;
    const char* m_fixedStart;
    const char* m_fixedEnd;
    const char* m_required;
    int32_t m_minLength;
    int32_t m_maxLength;
    int32_t m_filterMode;
    const char* m_pattern;
};

// The words of the full word list that a pool of tiles can form ("?" a blank for any letter) and
// that pass the filters, in the order of the lexicon's walk. Each search walks the whole list once.
// A maximum length of 16 or more counts as 15. With answers, at most capacity words are written
// and counted; without, every matching word is counted.
//
// The pool is the letters, each letter of the required letters, the fixed start and the fixed end
// raised to the number of times it occurs there. A word must be minLength to maxLength letters
// long, begin with the fixed start and end with the fixed end ("?" there matching any letter), and
// hold each required letter at least as often as the required letters do.
int32_t FindWords(const char* letters, const char* required, const char* fixedStart,
                  const char* fixedEnd, int32_t minLength, int32_t maxLength, FinderAnswer* answers,
                  int32_t capacity);

// Raises each character's count to the number of times it occurs in the text; "?" is ignored.
void RaiseLetterCounts(uint16_t* counts, const char* text);

// The fixed searches of the game's word lists; each returns its answer count.
// Words of one letter more than the letters, holding all of them.
int32_t FindWordsPlusOneLetter(const char* letters, FinderAnswer* answers, int32_t capacity);
// Words with q and no u, from a fixed pool that holds no u.
int32_t FindQWordsWithoutU(FinderAnswer* answers, int32_t capacity);
// Words with j, q, x or z; the pool adds each of them that the letters lack.
int32_t FindJQXZWords(const char* letters, const char* required, int32_t minLength,
                      int32_t maxLength, FinderAnswer* answers, int32_t capacity);
// Words with more vowels (a, e, i, o, u) than consonants, from the letters and a blank.
int32_t FindVowelHeavyWords(const char* letters, const char* required, int32_t minLength,
                            int32_t maxLength, FinderAnswer* answers, int32_t capacity);
// Words with at least as many consonants as vowels, from the letters and a blank.
int32_t FindConsonantHeavyWords(const char* letters, const char* required, int32_t minLength,
                                int32_t maxLength, FinderAnswer* answers, int32_t capacity);
// Words that match the pattern (MatchWildcard), from its letters and the given ones.
int32_t FindPatternWords(const char* letters, const char* pattern, FinderAnswer* answers,
                         int32_t capacity);
// The front hooks of the word, then its back hooks, the hook letter taken from the letters ("?"
// for any letter); returns the number of both.
int32_t FindHookWords(const char* letters, const char* word, FinderAnswer* answers,
                      int32_t capacity);
