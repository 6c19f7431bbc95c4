/*
 * Keeps tile counts in arrays indexed by character code and converts between them and text. Adding
 * and removing share ChangeLetters, while strings and totals read through SignedCount, so a count
 * can pass below zero and come back without losing track. The fixed output order means that equal
 * counts give equal strings, whatever order the tiles were added in.
 */
#include "wordgame/TileCounts.h"

namespace
{
constexpr int kFirstLetterCode = 97;

bool IsTileCode(char c)
{
    return static_cast<unsigned char>(c) < kTileCodes;
}

unsigned char Code(char c)
{
    return static_cast<unsigned char>(c);
}

// Counts are stored unsigned, but bag arithmetic can take one below zero; read them signed.
int SignedCount(uint16_t count)
{
    // Taking one from 0 stores 65535, which reads back here as -1.
    return static_cast<int16_t>(count);
}

void Append(char* out, size_t capacity, size_t& length, char c)
{
    // The last byte is kept for the terminating zero; characters that do not fit are dropped.
    if (length + 1 < capacity)
        out[length++] = c;
}

int16_t ChangeLetters(uint16_t* counts, const char* text, bool skipUnknown, int step)
{
    int16_t counted = 0;
    for (const char* c = text; *c; ++c)
    {
        // Skipped characters are left out of the returned number too: "a*b" gives 2 when unknown
        // tiles are skipped, else 3.
        if (!IsTileCode(*c) || (skipUnknown && *c == kUnknownTile))
            continue;
        counts[Code(*c)] = static_cast<uint16_t>(counts[Code(*c)] + step);
        ++counted;
    }
    return counted;
}
} // namespace

bool IsVowel(char letter)
{
    return letter == 'a' || letter == 'e' || letter == 'i' || letter == 'o' || letter == 'u';
}

// Swaps in place, 0x01020304 to 0x04030201, so a second call restores the words.
void ByteSwapArray(uint32_t* words, size_t count)
{
    for (size_t index = 0; index < count; ++index)
        words[index] = __builtin_bswap32(words[index]);
}

void CountLetters(uint16_t* counts, const char* text)
{
    for (int code = 0; code < kTileCodes; ++code)
        counts[code] = 0;
    ChangeLetters(counts, text, false, 1);
}

void RemoveLettersFromCounts(uint16_t* counts, const char* text)
{
    ChangeLetters(counts, text, false, -1);
}

int16_t AddLetters(uint16_t* counts, const char* text, bool skipUnknown)
{
    return ChangeLetters(counts, text, skipUnknown, 1);
}

int16_t RemoveLetters(uint16_t* counts, const char* text, bool skipUnknown)
{
    return ChangeLetters(counts, text, skipUnknown, -1);
}

int32_t LettersToString(const uint16_t* counts, char* out, size_t capacity)
{
    if (capacity == 0)
        return 0;
    size_t length = 0;
    auto appendRun = [&](int code)
    {
        for (int copy = 0; copy < SignedCount(counts[code]); ++copy)
            Append(out, capacity, length, static_cast<char>(code));
    };
    appendRun(kBlankTile);
    appendRun(kUnknownTile);
    // ChangeLetters accepts any code below 128, but codes under 97 other than '?' and '*' appear
    // in neither strings nor totals.
    for (int code = kFirstLetterCode; code < kTileCodes; ++code)
        appendRun(code);
    out[length] = 0;
    return static_cast<int32_t>(length);
}

int16_t CountTiles(const uint16_t* counts)
{
    // Negative counts lower the total, although LettersToString writes nothing for them: -1 of a
    // and 3 of b total 2 but give "bbb".
    int total = SignedCount(counts[Code(kBlankTile)]) + SignedCount(counts[Code(kUnknownTile)]);
    for (int code = kFirstLetterCode; code < kTileCodes; ++code)
        total += SignedCount(counts[code]);
    return static_cast<int16_t>(total);
}

void CountsToLetterSet(const uint16_t* counts, char* out, size_t capacity)
{
    if (capacity == 0)
        return;
    size_t length = 0;
    if (counts[Code(kBlankTile)] != 0)
        Append(out, capacity, length, kBlankTile);
    for (int code = kFirstLetterCode; code < kTileCodes; ++code)
    {
        if (counts[code] != 0)
            Append(out, capacity, length, static_cast<char>(code));
    }
    out[length] = 0;
}
