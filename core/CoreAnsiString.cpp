#include "core/CoreAnsiString.h"

#include <cstring>

namespace
{
// A copy of a non-empty text, or null for an empty one or when out of memory.
char* CopyOf(const char* text)
{
    const size_t length = std::strlen(text);
    if (length == 0 || length >= UINT32_MAX)
        return nullptr;
    auto* copy = static_cast<char*>(CoreAlloc(static_cast<uint32_t>(length + 1)));
    if (copy)
        std::memcpy(copy, text, length + 1);
    return copy;
}
} // namespace

CCoreAnsiString::~CCoreAnsiString()
{
    Free();
}

CCoreAnsiString& CCoreAnsiString::operator=(const CCoreAnsiString& o)
{
    return *this = o.m_text;
}

CCoreAnsiString& CCoreAnsiString::operator=(const char* s)
{
    if (!s)
        return *this;
    // Copied before the old text goes, so s may be this holder's own text.
    char* copy = CopyOf(s);
    Free();
    m_text = copy;
    return *this;
}

void CCoreAnsiString::Free()
{
    CoreFree(m_text);
    m_text = nullptr;
}

void CCoreAnsiString::CopyTo(char* dest) const
{
    if (!dest)
        return;
    if (m_text)
        std::strcpy(dest, m_text);
    else
        dest[0] = 0;
}

void CCoreAnsiString::SetLength(uint32_t n)
{
    if (n == UINT32_MAX)
        return;
    auto* block = static_cast<char*>(CoreAlloc(n + 1));
    if (!block)
        return;
    std::memset(block, 0, size_t{n} + 1);
    if (m_text)
    {
        const size_t length = std::strlen(m_text);
        std::memcpy(block, m_text, length < n ? length : n);
    }
    Free();
    m_text = block;
}
