/*
 * Turns a game setup into the fixed-size record that passes between machines, and back. Both
 * directions share the offsets below and the little-endian helpers, so the bytes do not depend on
 * the struct layout or byte order of either machine. The decoder first checks the length, player
 * count, seat kinds and texts, then fills a local setup, and assigns it to the caller's only at
 * the end. The word list stays behind: its fields go out as zeros and come back as none.
 */
#include "wordgame/GameSetup.h"

#include "wordgame/LittleEndian.h"

#include <cstring>

namespace
{
// Each offset is the end of the field before it: five 4-byte words put the seats at 20, and four
// seats of 64 bytes end at 276. Moving one changes the format for sender and receiver alike.
constexpr size_t kSeatsOffset = 20;
constexpr size_t kLocalNodeOffset = 276;
constexpr size_t kHostNodeOffset = 280;
constexpr size_t kLetterSetOffset = 284;
constexpr size_t kWordListOffset = 296;
constexpr size_t kOwnsWordListOffset = 300;
constexpr size_t kAutoChallengeOffset = 301;
constexpr size_t kLoseTurnOffset = 302;
constexpr size_t kTimePenaltiesOffset = 303;

// Looks no further than the field, so a text without a zero byte cannot lead the search into the
// next one.
bool IsTerminated(const uint8_t* text, size_t size)
{
    return std::memchr(text, 0, size) != nullptr;
}
} // namespace

void EncodeGameSetup(const CGameSetup& setup, uint8_t (&out)[kGameSetupWireSize])
{
    std::memset(out, 0, sizeof out);
    PutLe32(out + 0, setup.m_mode);
    PutLe32(out + 4, setup.m_lesson);
    PutLe32(out + 8, setup.m_playerCount);
    PutLe32(out + 12, setup.m_reserved);
    // The cast keeps the bit pattern: -1 travels as four 255 bytes and the decoder's cast back
    // makes it -1 again.
    PutLe32(out + 16, static_cast<uint32_t>(setup.m_firstLocalHuman));
    for (int seat = 0; seat < kGameSetupSeats; ++seat)
    {
        const CGameSetupSeat& from = setup.m_seats[seat];
        uint8_t* to = out + kSeatsOffset + static_cast<size_t>(seat) * kGameSetupSeatSize;
        PutLe32(to + 0, from.m_kind);
        std::memcpy(to + 4, from.m_name, kSetupNameSize);
        // A name that fills all 32 bytes is cut to 31, since the decoder refuses a name without a
        // terminator.
        to[4 + kSetupNameSize - 1] = 0;
        PutLe32(to + 36, static_cast<uint32_t>(from.m_tileCount));
        PutLe32(to + 40, static_cast<uint32_t>(from.m_strength));
        PutLe32(to + 44, from.m_node);
        for (int figure = 0; figure < 4; ++figure)
            PutLe32(to + 48 + 4 * figure, static_cast<uint32_t>(from.m_statistics[figure]));
    }
    PutLe32(out + kLocalNodeOffset, setup.m_localNode);
    PutLe32(out + kHostNodeOffset, setup.m_hostNode);
    std::memcpy(out + kLetterSetOffset, setup.m_letterSet, kSetupLetterSetSize);
    out[kLetterSetOffset + kSetupLetterSetSize - 1] = 0;
    // The word list pointer goes as four zero bytes, and so the list is not ours to free there.
    PutLe32(out + kWordListOffset, 0);
    out[kOwnsWordListOffset] = 0;
    out[kAutoChallengeOffset] = setup.m_autoChallenge;
    out[kLoseTurnOffset] = setup.m_loseTurnOnFailedChallenge;
    out[kTimePenaltiesOffset] = setup.m_timePenalties;
}

bool DecodeGameSetup(const uint8_t* bytes, size_t length, CGameSetup& setup)
{
    if (bytes == nullptr || length < kGameSetupWireSize)
        return false;
    const uint32_t playerCount = GetLe32(bytes + 8);
    // The count is compared unsigned, so a negative number from the sender, read as a huge one, is
    // refused as well.
    if (playerCount > static_cast<uint32_t>(kGameSetupSeats))
        return false;
    for (int seat = 0; seat < kGameSetupSeats; ++seat)
    {
        const uint8_t* from = bytes + kSeatsOffset + static_cast<size_t>(seat) * kGameSetupSeatSize;
        // All four seats must pass, even those beyond the player count, because all four are
        // copied below.
        if (GetLe32(from) > PT_REMOTE || !IsTerminated(from + 4, kSetupNameSize))
            return false;
    }
    if (!IsTerminated(bytes + kLetterSetOffset, kSetupLetterSetSize))
        return false;

    CGameSetup decoded;
    decoded.m_mode = GetLe32(bytes + 0);
    decoded.m_lesson = GetLe32(bytes + 4);
    decoded.m_playerCount = playerCount;
    decoded.m_reserved = GetLe32(bytes + 12);
    decoded.m_firstLocalHuman = static_cast<int32_t>(GetLe32(bytes + 16));
    for (int seat = 0; seat < kGameSetupSeats; ++seat)
    {
        const uint8_t* from = bytes + kSeatsOffset + static_cast<size_t>(seat) * kGameSetupSeatSize;
        CGameSetupSeat& to = decoded.m_seats[seat];
        to.m_kind = GetLe32(from + 0);
        std::memcpy(to.m_name, from + 4, kSetupNameSize);
        to.m_tileCount = static_cast<int32_t>(GetLe32(from + 36));
        to.m_strength = static_cast<int32_t>(GetLe32(from + 40));
        to.m_node = GetLe32(from + 44);
        for (int figure = 0; figure < 4; ++figure)
            to.m_statistics[figure] = static_cast<int32_t>(GetLe32(from + 48 + 4 * figure));
    }
    decoded.m_localNode = GetLe32(bytes + kLocalNodeOffset);
    decoded.m_hostNode = GetLe32(bytes + kHostNodeOffset);
    std::memcpy(decoded.m_letterSet, bytes + kLetterSetOffset, kSetupLetterSetSize);
    // Whatever the sender put in these two fields is ignored.
    decoded.m_customWords = nullptr;
    decoded.m_ownsWordList = 0;
    decoded.m_autoChallenge = bytes[kAutoChallengeOffset];
    decoded.m_loseTurnOnFailedChallenge = bytes[kLoseTurnOffset];
    decoded.m_timePenalties = bytes[kTimePenaltiesOffset];
    // Replaces the whole target, including its word list pointer and ownership flag; nothing is
    // freed here.
    setup = decoded;
    return true;
}
