#pragma once

#include "core/CoreAlloc.h"

#include <cstdint>

// A small narrow text of the menu records: null, or a CoreAlloc block holding a text. Empty
// texts are stored as null (SetLength alone makes an allocated empty text).
class CCoreAnsiString : public CCoreAllocated
{
public:
    CCoreAnsiString() = default;
    CCoreAnsiString(const CCoreAnsiString&) = delete;
    ~CCoreAnsiString();

    // A null source changes nothing; an empty one leaves null.
    CCoreAnsiString& operator=(const CCoreAnsiString& o);
    CCoreAnsiString& operator=(const char* s);

    void Free();
    // Writes an empty text when there is none; a null dest is ignored.
    void CopyTo(char* dest) const;
    // Keeps the first n characters in a block of n + 1 bytes.
    void SetLength(uint32_t n);

    const char* GetText() const { return m_text; }

private:
    char* m_text = nullptr;
};
