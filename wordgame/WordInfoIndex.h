#pragma once

#include <cstddef>
#include <cstdint>

// The word-information index "OrvexNA/Index.ifl": a binary tree of 23-byte records keyed by the
// first letters of a word, each pointing at the word's text in "OrvexNA/String.fil". A text runs
// from its offset to the first line feed, carriage return or backslash; the entries written by
// our tool hold a head line, a two-character line break and the definition.
constexpr size_t kWordInfoRecordSize = 23;
constexpr size_t kWordInfoKeySize = 9;
constexpr uint32_t kWordInfoKeyBits = 72;
// The bit that the root tests; every other record tests a lower one.
constexpr uint16_t kWordInfoRootBit = 71;
// FindWordInfoRecord's answer when a link leads outside the index.
constexpr uint32_t kWordInfoNoRecord = 0xFFFFFFFF;

struct WordInfoRecord
{
    // Followed when the tested key bit is 0 and 1.
    uint32_t m_links[2];
    uint16_t m_bit;
    uint8_t m_key[kWordInfoKeySize];
    uint32_t m_textOffset;
};

// Key bit p is bit p mod 8 of byte p / 8. Letter i fills bits 5i to 5i + 4 with its code, low bit
// first: a = 1 to z = 26 (either case), 27 for any other character; bits from 72 on are dropped,
// so only the first 14 letters and two bits of the fifteenth count.
void MakeWordInfoKey(const char* word, uint8_t* key);
// Bits from 72 on read as 0.
uint32_t GetWordInfoKeyBit(const uint8_t* key, uint32_t bit);

void EncodeWordInfoRecord(const WordInfoRecord& record, uint8_t* out);
void DecodeWordInfoRecord(const uint8_t* in, WordInfoRecord* record);

// Opens the index read-only, replacing any open one. A missing or unreadable file leaves an empty
// index (no word has an entry) and gives false. LookupWordInfo opens "OrvexNA/Index.ifl" below
// the installation path itself when no index was opened before.
bool OpenWordInfoIndex(const char* path);
void CloseWordInfoIndex();

// Walks from the root while the tested bits go down and returns the record it stops at, which
// is left in record; kWordInfoNoRecord when a link leaves the index or the index has no root.
uint32_t FindWordInfoRecord(WordInfoRecord* record, const uint8_t* key);

// True when the word has an entry. With a text buffer, also reads up to size - 1 bytes of
// "OrvexNA/String.fil" from the entry's offset into it and ends them with a zero; the caller cuts
// the text at its end mark. A word without an entry, or whose text cannot be read, gives false
// and leaves the buffer as it was. The empty word has no entry.
bool LookupWordInfo(const char* word, char* text, size_t size);
