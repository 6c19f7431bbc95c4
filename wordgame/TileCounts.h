#pragma once

#include <cstddef>
#include <cstdint>

// Tile counts are u16[128] indexed by tile code: '?' blanks, '*' tiles whose letter is unknown
// to the holder, 'a' to 'z' letters (codes 97 to 127 count as letters). Codes of 128 and above
// are not tiles and are ignored everywhere.
constexpr int kTileCodes = 128;
constexpr char kBlankTile = '?';
constexpr char kUnknownTile = '*';

using TileCounts = uint16_t[kTileCodes];

bool IsVowel(char letter);
void ByteSwapArray(uint32_t* words, size_t count);

void CountLetters(uint16_t* counts, const char* text);
void RemoveLettersFromCounts(uint16_t* counts, const char* text);
int16_t AddLetters(uint16_t* counts, const char* text, bool skipUnknown);
int16_t RemoveLetters(uint16_t* counts, const char* text, bool skipUnknown);

// Writes '?' as often as counted, then '*', then the letters in code order, and a terminating
// zero; a count that has gone negative writes nothing. Stops at the buffer's end.
int32_t LettersToString(const uint16_t* counts, char* out, size_t capacity);

int16_t CountTiles(const uint16_t* counts);

// '?' when any blank is counted, then each counted letter once.
void CountsToLetterSet(const uint16_t* counts, char* out, size_t capacity);
