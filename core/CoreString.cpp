/*
 * Keeps text as terminated 16-bit characters in one heap block, plus a narrow copy made on
 * request. Assignment and appending build a complete new block first and then hand it to Adopt,
 * which frees the old text and the narrow copy; that order lets a string take its own text as
 * input. When memory runs out the text becomes null with capacity 0, which reads as an empty
 * string.
 */
#include "core/CoreString.h"

#include <cstring>

namespace
{
// A zeroed block of `characters` characters; null when it cannot be had.
char16_t* NewBlock(uint64_t characters)
{
    // The count is 64-bit so that a length plus one cannot wrap to 0. The byte size must fit 32
    // bits, which allows at most 2147483647 characters.
    if (characters == 0 || characters * sizeof(char16_t) > UINT32_MAX)
        return nullptr;
    auto* block =
        static_cast<char16_t*>(CoreAlloc(static_cast<uint32_t>(characters * sizeof(char16_t))));
    // The zeroes also serve as the terminator, which is why the copying code does not write one.
    if (block)
        std::memset(block, 0, static_cast<size_t>(characters * sizeof(char16_t)));
    return block;
}

uint32_t Length(const char16_t* text)
{
    uint32_t length = 0;
    while (text && text[length])
        ++length;
    return length;
}

uint32_t Length(const char* text)
{
    return text ? static_cast<uint32_t>(std::strlen(text)) : 0;
}

// Each byte becomes the character of the same value.
void Widen(char16_t* out, const char* text, uint32_t length)
{
    // The unsigned step matters where char is signed: byte 0xE9 becomes 0x00E9 and not 0xFFE9.
    for (uint32_t i = 0; i < length; ++i)
        out[i] = static_cast<unsigned char>(text[i]);
}

void CopyCharacters(char16_t* out, const char16_t* text, uint32_t length)
{
    // memcpy must not be given a null pointer even for zero bytes, and an empty source may be
    // null.
    if (length)
        std::memcpy(out, text, length * sizeof(char16_t));
}
} // namespace

CCoreString::CCoreString()
{
    Adopt(NewBlock(2), 2);
}

// Sets aside room for n characters; the text itself is empty.
CCoreString::CCoreString(uint32_t n) : CCoreString()
{
    Reserve(n);
}

CCoreString::CCoreString(const char* s) : CCoreString()
{
    const uint32_t length = Length(s);
    if (Reserve(length))
        Widen(m_text, s, length);
}

CCoreString::CCoreString(const CCoreString& o) : CCoreString()
{
    const uint32_t length = o.GetLength();
    if (Reserve(length))
        CopyCharacters(m_text, o.m_text, length);
}

CCoreString::~CCoreString()
{
    ReleaseAnsi();
    CoreFree(m_text);
}

// Takes ownership of the block. The capacity counts characters including the terminator. Whatever
// the caller needs from the old text or narrow copy must have been read before this call.
void CCoreString::Adopt(char16_t* block, uint32_t capacity)
{
    ReleaseAnsi();
    CoreFree(m_text);
    m_text = block;
    m_capacity = block ? capacity : 0;
}

void CCoreString::ReleaseAnsi()
{
    CoreFree(m_ansi);
    m_ansi = nullptr;
}

uint32_t CCoreString::GetLength() const
{
    return Length(m_text);
}

// Discards the current text, and does so before allocating, so the old and new blocks do not exist
// together. For the largest n the sum n + 1 wraps, but NewBlock refuses that size and the capacity
// becomes 0.
bool CCoreString::Reserve(uint32_t n)
{
    Adopt(nullptr, 0);
    Adopt(NewBlock(uint64_t{n} + 1), n + 1);
    return m_text != nullptr;
}

void CCoreString::Empty()
{
    ReleaseAnsi();
    if (!m_text)
        return;
    // A small block gives the memory of a long text back; if it cannot be had, the old block is
    // kept and just cut to nothing.
    if (char16_t* block = NewBlock(2))
        Adopt(block, 2);
    else
        m_text[0] = 0;
}

CCoreString& CCoreString::operator=(const CCoreString& o)
{
    // The copy is made before the old block goes, so a string may be assigned to itself.
    if (this == &o)
        return *this;
    const uint32_t length = o.GetLength();
    char16_t* block = NewBlock(uint64_t{length} + 1);
    if (block)
        CopyCharacters(block, o.m_text, length);
    // A failed allocation loses the old text too.
    Adopt(block, length + 1);
    return *this;
}

CCoreString& CCoreString::operator=(const char* s)
{
    // s may be this string's own narrow copy, which Adopt releases: widen it first.
    const uint32_t length = Length(s);
    char16_t* block = NewBlock(uint64_t{length} + 1);
    if (block)
        Widen(block, s, length);
    Adopt(block, length + 1);
    return *this;
}

CCoreString& CCoreString::operator+=(const CCoreString& o)
{
    return *this += o.m_text;
}

CCoreString& CCoreString::operator+=(const char16_t* s)
{
    const uint32_t own = GetLength();
    const uint32_t added = Length(s);
    // Appending "cde" to "ab" needs 2 + 3 + 1 = 6 characters. A sum beyond 32 bits leaves block
    // null, and Adopt then ignores the shortened capacity.
    const uint64_t capacity = uint64_t{own} + added + 1;
    char16_t* block = capacity <= UINT32_MAX ? NewBlock(capacity) : nullptr;
    if (block)
    {
        CopyCharacters(block, m_text, own);
        CopyCharacters(block + own, s, added);
    }
    Adopt(block, static_cast<uint32_t>(capacity));
    return *this;
}

CCoreString& CCoreString::operator+=(const char* s)
{
    // The capacity grows by the appended length plus one, whatever the old text's length.
    const uint32_t own = GetLength();
    const uint32_t added = Length(s);
    // With "ab" in a block of 3, appending "c" gives 3 + 1 + 1 = 5, one more than the text needs.
    const uint64_t capacity = uint64_t{m_capacity} + added + 1;
    char16_t* block = capacity <= UINT32_MAX ? NewBlock(capacity) : nullptr;
    if (block)
    {
        CopyCharacters(block, m_text, own);
        Widen(block + own, s, added);
    }
    Adopt(block, static_cast<uint32_t>(capacity));
    return *this;
}

CCoreString& CCoreString::operator+=(char c)
{
    // The character's signed value, so that GetAnsi gives the same byte back.
    const uint32_t own = GetLength();
    char16_t* block = NewBlock(uint64_t{own} + 2);
    if (block)
    {
        CopyCharacters(block, m_text, own);
        // Byte 0xE9 is stored as 0xFFE9 here, while appending it as part of a narrow string stores
        // 0x00E9; the two compare as different characters.
        block[own] = static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(c)));
    }
    Adopt(block, own + 2);
    return *this;
}

// The string owns the result, which is valid until the next GetAnsi or change of text. Just the
// low byte of a character survives: 0x20AC becomes 0xAC.
char* CCoreString::GetAnsi()
{
    ReleaseAnsi();
    if (!m_text)
        return nullptr;
    // One byte per character of capacity, which includes the terminator.
    m_ansi = static_cast<char*>(CoreAlloc(m_capacity));
    if (!m_ansi)
        return nullptr;
    std::memset(m_ansi, 0, m_capacity);
    const uint32_t length = GetLength();
    for (uint32_t i = 0; i < length && i < m_capacity; ++i)
        m_ansi[i] = static_cast<char>(m_text[i] & 0xFF);
    return m_ansi;
}

// Keeps at most maxLength characters plus the terminator. If the block cannot be had, the old text
// is still dropped and 0 is returned.
uint32_t CCoreString::FormatArguments(CCoreString* s, uint32_t maxLength, const char16_t* format,
                                      const CCoreFormatArgument* arguments, uint32_t count)
{
    if (!s)
        return 0;
    // Always a new block, so that the arguments may be the string's own text.
    const uint64_t capacity = uint64_t{maxLength} + 1;
    char16_t* block = capacity <= UINT32_MAX ? NewBlock(capacity) : nullptr;
    uint32_t written = 0;
    if (block)
        written =
            CoreFormatArguments(block, static_cast<uint32_t>(capacity), format, arguments, count);
    s->Adopt(block, static_cast<uint32_t>(capacity));
    return written;
}

// Splits "C:/data/a.b.txt" into "C:", "/data/", "a.b" and ".txt": the directory ends after the
// last slash and the extension starts at the last dot. Null outputs are skipped.
void CCoreString::SplitPath(CCoreString* drive, CCoreString* directory, CCoreString* name,
                            CCoreString* extension) const
{
    // Work on a copy: any output may be this string itself.
    const CCoreString source(*this);
    const char16_t* text = source.m_text ? source.m_text : u"";
    const uint32_t length = Length(text);
    const uint32_t driveLength = length >= 2 && text[1] == u':' ? 2 : 0;
    uint32_t directoryEnd = driveLength;
    for (uint32_t i = driveLength; i < length; ++i)
    {
        if (text[i] == u'\\' || text[i] == u'/')
            directoryEnd = i + 1;
    }
    uint32_t dot = length;
    // Starting after the directory keeps a dot in a folder name from counting, so "dir.x/file" has
    // an empty extension.
    for (uint32_t i = directoryEnd; i < length; ++i)
    {
        if (text[i] == u'.')
            dot = i;
    }
    if (drive)
        drive->SetPart(3, text, driveLength);
    if (directory)
        directory->SetPart(256, text + driveLength, directoryEnd - driveLength);
    if (name)
        name->SetPart(256, text + directoryEnd, dot - directoryEnd);
    if (extension)
        extension->SetPart(256, text + dot, length - dot);
}

// Cuts the piece to the given room. Reserve frees the old block before the copy, so text must not
// point into this string.
void CCoreString::SetPart(uint32_t room, const char16_t* text, uint32_t length)
{
    if (Reserve(room))
        CopyCharacters(m_text, text, length < room ? length : room);
}
