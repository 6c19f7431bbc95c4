#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreFormat.h"

#include <cstdint>

// The engine's string of 16-bit characters, with a narrow copy made on demand. Every change
// allocates a new block; the capacity counts the characters of the block, terminator
// included. After an allocation failure the text is null (length 0, capacity 0).
class CCoreString : public CCoreAllocated
{
public:
    CCoreString();
    explicit CCoreString(uint32_t n);
    CCoreString(const char* s);
    CCoreString(const CCoreString& o);
    ~CCoreString();

    bool Reserve(uint32_t n);
    void Empty();

    CCoreString& operator=(const CCoreString& o);
    CCoreString& operator=(const char* s);
    CCoreString& operator+=(const CCoreString& o);
    CCoreString& operator+=(const char16_t* s);
    CCoreString& operator+=(const char* s);
    CCoreString& operator+=(char c);

    // The low byte of every character; valid until the next GetAnsi, change or destruction.
    char* GetAnsi();

    // Formats into a new block of maxLength + 1 characters (see CoreFormat for the meanings
    // of the conversions); returns the characters written, never more than maxLength.
    template <typename... Arguments>
    static uint32_t Format(CCoreString* s, uint32_t maxLength, const char16_t* format,
                           const Arguments&... arguments)
    {
        const CCoreFormatArgument list[] = {CCoreFormatArgument(arguments)...,
                                            CCoreFormatArgument()};
        return FormatArguments(s, maxLength, format, list, sizeof...(Arguments));
    }
    static uint32_t FormatArguments(CCoreString* s, uint32_t maxLength, const char16_t* format,
                                    const CCoreFormatArgument* arguments, uint32_t count);

    // Splits the text as a path ("\" or "/" separate): drive with its colon, directory with
    // its trailing separator, name, extension with its dot. Null outputs are skipped; each
    // part is cut to its output's room (3, 256, 256 and 256 characters).
    void SplitPath(CCoreString* drive, CCoreString* directory, CCoreString* name,
                   CCoreString* extension) const;

    const char16_t* GetText() const { return m_text; }
    uint32_t GetLength() const;
    uint32_t GetCapacity() const { return m_capacity; }

private:
    void Adopt(char16_t* block, uint32_t capacity);
    void ReleaseAnsi();
    void SetPart(uint32_t room, const char16_t* text, uint32_t length);

    char16_t* m_text = nullptr;
    char* m_ansi = nullptr;
    uint32_t m_capacity = 0;
};
