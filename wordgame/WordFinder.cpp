/*
 * Finds the words of the full word list that a pool of tiles can form and that pass a set of
 * filters. Each public search fills a CSearch; Run turns it into tile counts and a
 * WordFinderQuery, then has a lexicon cursor hand words to FilterWord, which stores or counts
 * them. The query carries the running count from one call to the next. It only borrows its
 * strings, so they must stay alive until Run returns.
 */
#include "wordgame/WordFinder.h"

#include "wordgame/Lexicon.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/MatchWildcard.h"
#include "wordgame/TileCounts.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{
constexpr int32_t kLongestWord = 15;

// Stops at the end of part and does not look for the end of text, so text must be at least as
// long; FilterWord tests that first.
bool MatchesFixedPart(const char* part, const char* text)
{
    for (; *part != 0; ++part, ++text)
    {
        if (*part != '?' && *part != *text)
            return false;
    }
    return true;
}

// Counts both sides anew for each required letter. With "ee" two are wanted: "bed" holds one and
// fails, "need" holds two and passes.
bool HoldsRequiredLetters(const char* required, const char* word)
{
    for (const char* letter = required; *letter != 0; ++letter)
    {
        int32_t wanted = 0;
        for (const char* other = required; *other != 0; ++other)
        {
            const char lower = *other >= 'A' && *other <= 'Z' ? *other - 'A' + 'a' : *other;
            wanted += lower == *letter;
        }
        int32_t held = 0;
        for (const char* character = word; *character != 0; ++character)
            held += *character == *letter;
        if (wanted > held)
            return false;
    }
    return true;
}

// An unknown mode accepts every word, as FINDER_ANY does. A y counts as a consonant, and a tie
// goes to the consonants: "area" is vowel-heavy with 3 to 1, "into" with 2 to 2 is
// consonant-heavy.
bool PassesFilterMode(int32_t mode, const char* word)
{
    if (mode == FINDER_JQXZ)
        return std::strpbrk(word, "jqxz") != nullptr;
    if (mode != FINDER_VOWEL_HEAVY && mode != FINDER_CONSONANT_HEAVY)
        return true;
    int32_t vowels = 0;
    int32_t consonants = 0;
    for (const char* letter = word; *letter != 0; ++letter)
        (std::strchr("aeiou", *letter) ? vowels : consonants) += 1;
    return mode == FINDER_VOWEL_HEAVY ? vowels > consonants : consonants >= vowels;
}

// The argument must be the WordFinderQuery that Run built. Kept and rejected words both return 0;
// the result is in the query's count.
int32_t FilterWord(const char* word, void* argument)
{
    WordFinderQuery& query = *static_cast<WordFinderQuery*>(argument);
    // With answers, the count is also the next free slot, so a full array must be caught before
    // the copy below.
    if (query.m_answers && query.m_count >= query.m_capacity)
        return 0;
    const int32_t length = static_cast<int32_t>(std::strlen(word));
    if (length < query.m_minLength || length > query.m_maxLength)
        return 0;
    const int32_t startLength = static_cast<int32_t>(std::strlen(query.m_fixedStart));
    if (startLength > length || !MatchesFixedPart(query.m_fixedStart, word))
        return 0;
    const int32_t endLength = static_cast<int32_t>(std::strlen(query.m_fixedEnd));
    // The length test must come first, or the pointer could land before the word. Start and end
    // may overlap: "re" and "ed" both fit "red".
    if (endLength > length || !MatchesFixedPart(query.m_fixedEnd, word + length - endLength))
        return 0;
    if (!HoldsRequiredLetters(query.m_required, word) ||
        !PassesFilterMode(query.m_filterMode, word) || !MatchWildcard(query.m_pattern, word))
        return 0;
    // The length test keeps every answer within its 16 bytes.
    if (query.m_answers)
        std::memcpy(query.m_answers[query.m_count], word, static_cast<size_t>(length) + 1);
    ++query.m_count;
    return 0;
}

struct CSearch
{
    std::string m_pool;
    // Letters whose counts the pool is raised to, in order.
    std::string m_raise[3];
    const char* m_required = "";
    const char* m_fixedStart = "";
    const char* m_fixedEnd = "";
    int32_t m_minLength = 0;
    int32_t m_maxLength = kLongestWord;
    int32_t m_filterMode = FINDER_ANY;
    const char* m_pattern = "*";
};

int32_t Run(const CSearch& search, FinderAnswer* answers, int32_t capacity)
{
    // The initializers are positional and must follow the member order of WordFinderQuery. A
    // negative capacity becomes 0, which stores nothing when there are answers.
    WordFinderQuery query{0,
                          capacity < 0 ? 0 : capacity,
                          answers,
                          search.m_fixedStart,
                          search.m_fixedEnd,
                          search.m_required,
                          search.m_minLength,
                          search.m_maxLength > kLongestWord ? kLongestWord : search.m_maxLength,
                          search.m_filterMode,
                          search.m_pattern};
    TileCounts pool;
    CountLetters(pool, search.m_pool.c_str());
    // Raising compares with the counts already there, so it must follow the counting. It takes the
    // larger number, not the sum: pool "ab" with required "a" and fixed start "a" keeps one a.
    for (const std::string& raise : search.m_raise)
        RaiseLetterCounts(pool, raise.c_str());
    const std::unique_ptr<CLexiconCursor> cursor(OpenFullLexicon(kLexiconPlain));
    // Without a cursor the search ends with a count of 0, the same as when no word matches.
    if (cursor)
        cursor->EnumerateAnagrams(pool, FilterWord, &query);
    return query.m_count;
}

std::string Text(const char* text)
{
    return text ? text : "";
}

// The lowercase letters of a pattern, then the letters.
std::string PatternPool(const char* pattern, const char* letters)
{
    // Wildcards add no tiles, so the letter under a "?" must come from the given letters: "?at"
    // with "c" gives the pool "atc".
    std::string pool;
    for (const char* character = pattern; *character != 0; ++character)
    {
        if (*character >= 'a' && *character <= 'z')
            pool += *character;
    }
    return pool + Text(letters);
}

// The shortest length a match can have, as every character but "*" stands for one letter: "a*b?"
// gives 3.
int32_t PatternLength(const char* pattern)
{
    int32_t length = 0;
    for (const char* character = pattern; *character != 0; ++character)
        length += *character != '*';
    return length;
}

// The pattern must not be null, since both helpers read it untested.
int32_t FindWithPattern(const char* letters, const char* pattern, FinderAnswer* answers,
                        int32_t capacity)
{
    CSearch search;
    search.m_pool = PatternPool(pattern, letters);
    search.m_minLength = PatternLength(pattern);
    search.m_pattern = pattern;
    return Run(search, answers, capacity);
}

// The required letters serve twice: they raise the pool so that a word can hold them, and the
// filter then insists on them.
int32_t FindMixedWords(std::string pool, const char* required, int32_t minLength, int32_t maxLength,
                       int32_t mode, FinderAnswer* answers, int32_t capacity)
{
    CSearch search;
    search.m_pool = std::move(pool);
    search.m_raise[0] = Text(required);
    search.m_required = required ? required : "";
    search.m_minLength = minLength;
    search.m_maxLength = maxLength;
    search.m_filterMode = mode;
    return Run(search, answers, capacity);
}
} // namespace

void RaiseLetterCounts(uint16_t* counts, const char* text)
{
    for (const char* character = text; *character != 0; ++character)
    {
        // The cast keeps a negative char from becoming a negative index.
        const unsigned char code = static_cast<unsigned char>(*character);
        if (code >= kTileCodes || code == kBlankTile)
            continue;
        // A repeated letter is counted again without effect: in "ee" the first e lifts a count of
        // 1 to 2, the second finds nothing to raise. A count of 3 stays 3.
        uint16_t occurrences = 0;
        for (const char* other = text; *other != 0; ++other)
            occurrences += *other == *character;
        if (counts[code] < occurrences)
            counts[code] = occurrences;
    }
}

int32_t FindWords(const char* letters, const char* required, const char* fixedStart,
                  const char* fixedEnd, int32_t minLength, int32_t maxLength, FinderAnswer* answers,
                  int32_t capacity)
{
    CSearch search;
    search.m_pool = Text(letters);
    search.m_raise[0] = Text(required);
    search.m_raise[1] = Text(fixedStart);
    search.m_raise[2] = Text(fixedEnd);
    search.m_required = required ? required : "";
    search.m_fixedStart = fixedStart ? fixedStart : "";
    search.m_fixedEnd = fixedEnd ? fixedEnd : "";
    search.m_minLength = minLength;
    search.m_maxLength = maxLength;
    return Run(search, answers, capacity);
}

int32_t FindWordsPlusOneLetter(const char* letters, FinderAnswer* answers, int32_t capacity)
{
    CSearch search;
    search.m_pool = "?" + Text(letters);
    // The pool is as large as the word is long, so every tile is used: "cat" gives "?cat" and
    // length 4. From 15 letters the minimum is 16 while Run caps the maximum at 15, so nothing is
    // found.
    search.m_minLength = static_cast<int32_t>(Text(letters).size()) + 1;
    search.m_maxLength = search.m_minLength;
    return Run(search, answers, capacity);
}

int32_t FindQWordsWithoutU(FinderAnswer* answers, int32_t capacity)
{
    CSearch search;
    // There is no blank here, as it could stand for a u. Only a, e and h come twice, so a word
    // with two s, for example, is not found.
    search.m_pool = "aaeeiofrdtsnkwyphmhl";
    search.m_raise[0] = "q";
    search.m_required = "q";
    search.m_minLength = 2;
    return Run(search, answers, capacity);
}

int32_t FindJQXZWords(const char* letters, const char* required, int32_t minLength,
                      int32_t maxLength, FinderAnswer* answers, int32_t capacity)
{
    std::string pool;
    for (const char letter : {'j', 'q', 'x', 'z'})
    {
        // A letter already given is not doubled: "jq" gives the pool "xzjq".
        if (Text(letters).find(letter) == std::string::npos)
            pool += letter;
    }
    return FindMixedWords(pool + Text(letters), required, minLength, maxLength, FINDER_JQXZ,
                          answers, capacity);
}

int32_t FindVowelHeavyWords(const char* letters, const char* required, int32_t minLength,
                            int32_t maxLength, FinderAnswer* answers, int32_t capacity)
{
    return FindMixedWords("?" + Text(letters), required, minLength, maxLength, FINDER_VOWEL_HEAVY,
                          answers, capacity);
}

// Ties belong here, so for the same arguments a word the pool can form passes either this filter
// or the one of FindVowelHeavyWords, not both.
int32_t FindConsonantHeavyWords(const char* letters, const char* required, int32_t minLength,
                                int32_t maxLength, FinderAnswer* answers, int32_t capacity)
{
    return FindMixedWords("?" + Text(letters), required, minLength, maxLength,
                          FINDER_CONSONANT_HEAVY, answers, capacity);
}

int32_t FindPatternWords(const char* letters, const char* pattern, FinderAnswer* answers,
                         int32_t capacity)
{
    return FindWithPattern(letters, pattern ? pattern : "", answers, capacity);
}

int32_t FindHookWords(const char* letters, const char* word, FinderAnswer* answers,
                      int32_t capacity)
{
    const std::string front = "?" + Text(word);
    const std::string back = Text(word) + "?";
    const int32_t fronts = FindWithPattern(letters, front.c_str(), answers, capacity);
    // The back hooks continue in the same array with the room left. When only counting, the
    // difference may be negative, which FilterWord ignores. A word that is both kinds of hook, as
    // "aaa" is for "aa", counts twice.
    return fronts + FindWithPattern(letters, back.c_str(), answers ? answers + fronts : nullptr,
                                    capacity - fronts);
}
