/*
 * Turns session values into framed bytes and back. A CPlatNetWriter appends fields behind a header
 * whose length stays 0 until Finish fills it in. Received bytes go through PlatNetCheckFrame or
 * PlatNetCheckDatagram first, which point an SPlatNetFrame at the body; a CPlatNetReader then
 * takes the fields in the order they were written. Frame and reader point into the caller's
 * buffer, which must stay in place while they are used.
 */
#include "plat/PlatNetWire.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint8_t kMagic[4] = {'L', 'X', 'N', 'T'};

uint32_t ReadU32(const uint8_t* bytes)
{
    // Widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit a signed
    // int. The bytes 0C 02 00 00 give 0x20C, or 524.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Header fields other than the length; the length is checked by each caller.
bool HeaderLooksRight(const uint8_t* bytes, SPlatNetFrame* frame)
{
    // Reads up to byte 11, so callers must have made sure of a whole header.
    if (std::memcmp(bytes, kMagic, 4) != 0 || bytes[4] != PLATNET_WIRE_VERSION || bytes[6] != 0 ||
        bytes[7] != 0)
        return false;
    // The kind is not checked against the enum: an unknown number passes, and the code that acts
    // on it has to cope.
    frame->kind = static_cast<EPlatNetFrameKind>(bytes[5]);
    frame->body = bytes + PLATNET_FRAME_HEADER;
    frame->bodySize = ReadU32(bytes + 8);
    frame->frameSize = PLATNET_FRAME_HEADER + frame->bodySize;
    return true;
}
} // namespace

bool SPlatNetGuid::IsZero() const
{
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte == 0; });
}

CPlatNetWriter::CPlatNetWriter(EPlatNetFrameKind kind)
{
    m_bytes.assign(kMagic, kMagic + 4);
    U8(PLATNET_WIRE_VERSION);
    U8(kind);
    U16(0);
    U32(0);
}

void CPlatNetWriter::U8(uint8_t value)
{
    m_bytes.push_back(value);
}

void CPlatNetWriter::U16(uint16_t value)
{
    // Low byte first: 0x1234 goes out as 34 12. U32 and U64 build on this, which makes them
    // little-endian on any machine.
    U8(static_cast<uint8_t>(value));
    U8(static_cast<uint8_t>(value >> 8));
}

void CPlatNetWriter::U32(uint32_t value)
{
    U16(static_cast<uint16_t>(value));
    U16(static_cast<uint16_t>(value >> 16));
}

void CPlatNetWriter::U64(uint64_t value)
{
    U32(static_cast<uint32_t>(value));
    U32(static_cast<uint32_t>(value >> 32));
}

void CPlatNetWriter::Guid(const SPlatNetGuid& guid)
{
    m_bytes.insert(m_bytes.end(), guid.bytes.begin(), guid.bytes.end());
}

void CPlatNetWriter::Text(const std::u16string& text, size_t maxUnits)
{
    // A text ends at its first 0 unit, as it would in a fixed field.
    size_t units = std::min({text.size(), maxUnits, text.find(u'\0')});
    // The count includes the closing 0: a three-letter name writes 4, its three units and a 0, and
    // an empty text writes 1 and a 0.
    U16(static_cast<uint16_t>(units + 1));
    for (size_t i = 0; i < units; ++i)
        U16(text[i]);
    U16(0);
}

void CPlatNetWriter::Data(const std::vector<uint8_t>& data)
{
    size_t count = std::min(data.size(), PLATNET_MAX_PLAYER_DATA);
    U8(static_cast<uint8_t>(count));
    m_bytes.insert(m_bytes.end(), data.begin(), data.begin() + static_cast<ptrdiff_t>(count));
}

void CPlatNetWriter::Payload(const void* bytes, uint32_t size)
{
    U32(size);
    const uint8_t* first = static_cast<const uint8_t*>(bytes);
    // An empty payload may come with a null pointer, which is then never touched.
    if (size != 0)
        m_bytes.insert(m_bytes.end(), first, first + size);
}

void CPlatNetWriter::Desc(const SPlatNetSessionDesc& desc, bool withPassword)
{
    // The flag follows from the password itself, whatever the caller set, so a searcher learns
    // that one is needed even when the text is held back.
    uint32_t flags = desc.flags & ~PLATNET_SESSION_PASSWORD;
    if (!desc.password.empty())
        flags |= PLATNET_SESSION_PASSWORD;
    U32(flags);
    Guid(desc.instance);
    Guid(desc.application);
    U32(desc.maxPlayers);
    Text(desc.name, PLATNET_MAX_NAME_UNITS);
    // A withheld password is still written as an empty text, because the reader expects the field.
    Text(withPassword ? desc.password : std::u16string(), PLATNET_MAX_PASSWORD_UNITS);
    for (uint32_t value : desc.user)
        U32(value);
}

std::vector<uint8_t> CPlatNetWriter::Finish()
{
    // A frame of 20 bytes gets a body length of 8. The bytes are then moved out, so Finish can be
    // called only once.
    uint32_t body = static_cast<uint32_t>(m_bytes.size() - PLATNET_FRAME_HEADER);
    for (int i = 0; i < 4; ++i)
        m_bytes[8 + i] = static_cast<uint8_t>(body >> (8 * i));
    return std::move(m_bytes);
}

const uint8_t* CPlatNetReader::Take(size_t count)
{
    // Compared by subtraction because m_offset + count could wrap for a huge count, while m_offset
    // never passes m_size. A failure sticks, and later reads yield zeros or empty values.
    if (m_failed || count > m_size - m_offset)
    {
        m_failed = true;
        return nullptr;
    }
    const uint8_t* first = m_bytes + m_offset;
    m_offset += count;
    return first;
}

uint8_t CPlatNetReader::U8()
{
    const uint8_t* bytes = Take(1);
    return bytes ? bytes[0] : 0;
}

uint16_t CPlatNetReader::U16()
{
    const uint8_t* bytes = Take(2);
    return bytes ? static_cast<uint16_t>(bytes[0] | bytes[1] << 8) : 0;
}

uint32_t CPlatNetReader::U32()
{
    const uint8_t* bytes = Take(4);
    return bytes ? ReadU32(bytes) : 0;
}

uint64_t CPlatNetReader::U64()
{
    // Two statements, since the order of two calls within one expression is not fixed.
    uint64_t low = U32();
    uint64_t high = U32();
    return low | high << 32;
}

SPlatNetGuid CPlatNetReader::Guid()
{
    SPlatNetGuid guid;
    if (const uint8_t* bytes = Take(guid.bytes.size()))
        std::memcpy(guid.bytes.data(), bytes, guid.bytes.size());
    return guid;
}

std::u16string CPlatNetReader::Text(size_t maxUnits)
{
    uint16_t count = U16();
    // A count of 0 lacks even the closing 0; a name bound of 64 units allows counts up to 65.
    if (count == 0 || count > maxUnits + 1)
    {
        m_failed = true;
        return {};
    }
    std::u16string text;
    // A count of 4 reads three units here and leaves the fourth, the closing 0, to the check
    // below.
    for (uint16_t i = 0; i + 1 < count; ++i)
    {
        char16_t unit = U16();
        if (unit == 0)
            m_failed = true;
        text.push_back(unit);
    }
    if (U16() != 0)
        m_failed = true;
    return m_failed ? std::u16string() : text;
}

std::vector<uint8_t> CPlatNetReader::Data()
{
    uint8_t count = U8();
    if (count > PLATNET_MAX_PLAYER_DATA)
    {
        m_failed = true;
        return {};
    }
    const uint8_t* bytes = Take(count);
    return bytes ? std::vector<uint8_t>(bytes, bytes + count) : std::vector<uint8_t>();
}

const uint8_t* CPlatNetReader::Payload(uint32_t* size)
{
    *size = U32();
    // Failing first makes Take return null, so an oversized payload comes back as null with size
    // 0. Failed tells this apart from an empty one.
    if (*size > PLATNET_MAX_MESSAGE_SIZE)
        m_failed = true;
    const uint8_t* bytes = Take(*size);
    if (bytes == nullptr)
        *size = 0;
    return bytes;
}

// The order must match CPlatNetWriter::Desc field by field. currentPlayers is not part of a desc
// and stays 0.
SPlatNetSessionDesc CPlatNetReader::Desc()
{
    SPlatNetSessionDesc desc;
    desc.flags = U32();
    desc.instance = Guid();
    desc.application = Guid();
    desc.maxPlayers = U32();
    desc.name = Text(PLATNET_MAX_NAME_UNITS);
    desc.password = Text(PLATNET_MAX_PASSWORD_UNITS);
    for (uint32_t& value : desc.user)
        value = U32();
    return desc;
}

EPlatNetFrameCheck PlatNetCheckFrame(const uint8_t* bytes, size_t size, SPlatNetFrame* frame)
{
    if (size < PLATNET_FRAME_HEADER)
    {
        // A wrong start is refused as soon as it shows, not when a whole header is in.
        size_t known = std::min<size_t>(size, 4);
        // Two bytes "LX" may still become a header and are incomplete, while "HT" is bad at once.
        return known == 0 || std::memcmp(bytes, kMagic, known) == 0 ? PLATNET_FRAME_INCOMPLETE
                                                                    : PLATNET_FRAME_BAD;
    }
    // The length is bounded before more is awaited, so a false one cannot make the caller buffer
    // without end.
    if (!HeaderLooksRight(bytes, frame) || frame->bodySize > PLATNET_MAX_FRAME_BODY)
        return PLATNET_FRAME_BAD;
    // Bytes beyond frameSize are fine here: in a stream they belong to the next frame.
    return size < frame->frameSize ? PLATNET_FRAME_INCOMPLETE : PLATNET_FRAME_GOOD;
}

bool PlatNetCheckDatagram(const uint8_t* bytes, size_t size, SPlatNetFrame* frame)
{
    if (size < PLATNET_FRAME_HEADER || size > PLATNET_MAX_DATAGRAM)
        return false;
    // A datagram has no continuation, so a body length of 20 needs exactly 32 bytes; one more or
    // less fails.
    return HeaderLooksRight(bytes, frame) && frame->frameSize == size;
}
