#pragma once

#include <cstdint>
#include <memory>
#include <string>

// A read-only table of word weights: "OrvexNA/WordValue.dat" values words as answers of an anagram
// round, "OrvexNA/HookValue.dat" as words made by hooking. A word's value is its weight divided by
// the table's total. The file: u32 entry count, u32 total, then per entry a u32 key and an f32
// weight, little-endian, the keys strictly ascending as unsigned numbers.
class CWordValueTable
{
public:
    struct Entry
    {
        uint32_t m_key;
        float m_weight;
    };

    explicit CWordValueTable(const char* fileName);

    // The values in the two tables of the installation, each loaded at its first use (from any
    // thread) and kept to program exit.
    static double WordValue(const char* word);
    static double HookValue(const char* word);
    // Frees both tables, as at program exit; the next lookup loads them again.
    static void ReleaseTables();

    // Loads the table of the installation ("OrvexNA/" and the file name), or a file. A missing,
    // short or damaged file (a count the file cannot hold, keys out of order, a weight that is
    // negative or not a number) leaves the table empty and gives false, with a message on stderr
    // for a damaged one.
    bool Load();
    bool LoadFile(const std::string& path);

    // 0 for a word the table lacks and for every word of an empty table; 1 for every word when the
    // entries could not be allocated.
    double Value(const char* word) const;

    uint32_t EntryCount() const { return m_count; }
    uint32_t Total() const { return m_total; }
    // Empty, as before loading.
    void Clear();

private:
    std::unique_ptr<Entry[]> m_entries;
    std::string m_fileName;
    uint32_t m_count = 0;
    uint32_t m_total = 0;
    bool m_allocationFailed = false;
};

// A word's key in the tables: the low 32 bits of Hash64 over its characters.
uint32_t WordValueKey(const char* word);
