#include "game/CustomDictionary.h"

#include "guisys/GuiSysTextReaders.h"
#include "plat/PlatFile.h"
#include "plat/PlatUserHome.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t kEntrySize = 16;
constexpr size_t kMaxLetters = kEntrySize - 1;
} // namespace

bool CCustomWordList::Load(const std::string& path)
{
    m_entries.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char token[kEntrySize];
    while (ReadToken(token, sizeof token, file))
    {
        char entry[kEntrySize] = {};
        size_t length = 0;
        for (const char* c = token; *c && length < kMaxLetters; ++c)
            if (std::isalpha(static_cast<unsigned char>(*c)) &&
                static_cast<unsigned char>(*c) < 128)
                entry[length++] = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        if (length > 0)
            m_entries.insert(m_entries.end(), entry, entry + kEntrySize);
    }
    std::fclose(file);
    if (!m_entries.empty())
        m_entries.insert(m_entries.end(), kEntrySize, '\0');
    return true;
}

std::string CCustomWordList::GetWord(size_t index) const
{
    if (index >= GetWordCount())
        return std::string();
    const char* entry = m_entries.data() + index * kEntrySize;
    return std::string(entry, strnlen(entry, kEntrySize));
}

std::string CustomDictionaryFolder()
{
    return PlatJoinPath(PlatUserHome(), "Custom Dictionaries");
}
