#include "wordgame/WordInfoIndex.h"

#include "wordgame/LittleEndian.h"
#include "wordgame/RegistryValue.h"

#include "plat/PlatFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// The index stays mapped from its first use to program exit; records are decoded on each read, so
// a damaged file can only send a walk to a record that is checked like any other.
struct CWordInfoIndexState
{
    std::mutex m_lock;
    CPlatMappedFile m_file;
    bool m_opened = false;
};

CWordInfoIndexState& IndexState()
{
    static CWordInfoIndexState state;
    return state;
}

uint32_t LetterCode(char character)
{
    const char lower = character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
    return lower >= 'a' && lower <= 'z' ? static_cast<uint32_t>(lower - 'a' + 1) : 27;
}

bool ReadRecord(const CPlatMappedFile& file, uint32_t index, WordInfoRecord* record)
{
    if (static_cast<uint64_t>(index) + 1 > file.Size() / kWordInfoRecordSize)
        return false;
    DecodeWordInfoRecord(file.Data() + static_cast<size_t>(index) * kWordInfoRecordSize, record);
    return true;
}

void OpenLocked(CWordInfoIndexState& state, const char* path)
{
    state.m_file.Close();
    state.m_opened = true;
    std::string found = path ? PlatNativePath(path) : std::string();
    if (!found.empty() && PlatFindPath(found))
        state.m_file.Open(found);
}

uint32_t FindLocked(const CPlatMappedFile& file, WordInfoRecord* record, const uint8_t* key)
{
    if (!ReadRecord(file, 0, record))
        return kWordInfoNoRecord;
    uint32_t bit = record->m_bit;
    for (;;)
    {
        const uint32_t next = record->m_links[GetWordInfoKeyBit(key, bit)];
        if (!ReadRecord(file, next, record))
            return kWordInfoNoRecord;
        // The tested bits strictly decrease, so the walk ends within 65536 steps on any file.
        if (record->m_bit >= bit)
            return next;
        bit = record->m_bit;
    }
}

// Reads the text at offset; false when the file is missing or holds nothing there.
bool ReadText(uint32_t offset, char* text, size_t size)
{
    std::string path;
    if (!GetLexiconFilePath("String.fil", &path) || !PlatFindPath(path))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return false;
    std::vector<char> block(size);
    bool read = false;
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0)
    {
        const size_t count = std::fread(block.data(), 1, size - 1, file);
        // A short read at the end of the file is no error, but an offset at or past the end
        // points at no text: a damaged index.
        read = !std::ferror(file) && (count > 0 || size == 1);
        if (read)
        {
            std::memcpy(text, block.data(), count);
            text[count] = 0;
        }
    }
    std::fclose(file);
    return read;
}
} // namespace

void MakeWordInfoKey(const char* word, uint8_t* key)
{
    std::memset(key, 0, kWordInfoKeySize);
    uint32_t bit = 0;
    for (const char* letter = word; *letter != 0 && bit < kWordInfoKeyBits; ++letter)
    {
        const uint32_t code = LetterCode(*letter);
        for (uint32_t k = 0; k < 5 && bit < kWordInfoKeyBits; ++k, ++bit)
        {
            if ((code >> k) & 1)
                key[bit / 8] = static_cast<uint8_t>(key[bit / 8] | (1 << (bit % 8)));
        }
    }
}

uint32_t GetWordInfoKeyBit(const uint8_t* key, uint32_t bit)
{
    return bit < kWordInfoKeyBits ? (key[bit / 8] >> (bit % 8)) & 1 : 0;
}

void EncodeWordInfoRecord(const WordInfoRecord& record, uint8_t* out)
{
    PutLe32(out, record.m_links[0]);
    PutLe32(out + 4, record.m_links[1]);
    PutLe16(out + 8, record.m_bit);
    std::memcpy(out + 10, record.m_key, kWordInfoKeySize);
    PutLe32(out + 19, record.m_textOffset);
}

void DecodeWordInfoRecord(const uint8_t* in, WordInfoRecord* record)
{
    record->m_links[0] = GetLe32(in);
    record->m_links[1] = GetLe32(in + 4);
    record->m_bit = GetLe16(in + 8);
    std::memcpy(record->m_key, in + 10, kWordInfoKeySize);
    record->m_textOffset = GetLe32(in + 19);
}

bool OpenWordInfoIndex(const char* path)
{
    CWordInfoIndexState& state = IndexState();
    std::lock_guard hold(state.m_lock);
    OpenLocked(state, path);
    return state.m_file.Size() >= kWordInfoRecordSize;
}

void CloseWordInfoIndex()
{
    CWordInfoIndexState& state = IndexState();
    std::lock_guard hold(state.m_lock);
    state.m_file.Close();
    state.m_opened = false;
}

uint32_t FindWordInfoRecord(WordInfoRecord* record, const uint8_t* key)
{
    CWordInfoIndexState& state = IndexState();
    std::lock_guard hold(state.m_lock);
    return FindLocked(state.m_file, record, key);
}

bool LookupWordInfo(const char* word, char* text, size_t size)
{
    if (!word || *word == 0)
        return false;
    uint8_t key[kWordInfoKeySize];
    MakeWordInfoKey(word, key);
    WordInfoRecord record{};
    {
        CWordInfoIndexState& state = IndexState();
        std::lock_guard hold(state.m_lock);
        if (!state.m_opened)
        {
            std::string path;
            OpenLocked(state, GetLexiconFilePath("Index.ifl", &path) ? path.c_str() : nullptr);
        }
        // The root holds the all-zero key, which no word has; it is never an entry.
        const uint32_t found = FindLocked(state.m_file, &record, key);
        if (found == kWordInfoNoRecord || found == 0 ||
            std::memcmp(record.m_key, key, kWordInfoKeySize) != 0)
            return false;
    }
    if (!text || size == 0)
        return true;
    return ReadText(record.m_textOffset, text, size);
}
