/*
 * Turns a game setup into the text a saved game holds and back again. Writing puts out the header,
 * the option bytes, the seats and the node ids in one fixed order, and reading takes them in the
 * same order, so a change to one side needs the same change to the other. Reading fills a copy and
 * hands it over only when the whole text has passed its checks.
 */
#include "game/GameSetupText.h"

#include <cstring>
#include <istream>
#include <ostream>
#include <string>

namespace
{
constexpr size_t kMaxNameLength = kSetupNameSize - 1;
constexpr size_t kMaxLineLength = 4096;

// The rest of the line without its line end (and a CR before it), false at the end of the
// text or when the line is longer than any line of a saved game.
bool ReadRestOfLine(std::istream& stream, std::string* line)
{
    // The length is checked once the line has been read, so a refused line is already consumed
    // from the stream.
    if (!std::getline(stream, *line) || line->size() > kMaxLineLength)
        return false;
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return true;
}

// What follows the separating blank of the rest of the line.
bool ReadLineText(std::istream& stream, std::string* text)
{
    // The extraction before this call stops at the blank, so " Anna" gives "Anna". Only that one
    // blank goes; further leading blanks belong to the text.
    std::string line;
    if (!ReadRestOfLine(stream, &line))
        return false;
    *text = line.empty() ? line : line.substr(1);
    return true;
}

// Fills seat and clock as it goes and may leave them half done on failure, so the caller passes
// parts of its working copy.
bool ReadSeat(std::istream& stream, CGameSetupSeat* seat, uint32_t* clock)
{
    int32_t kind = 0;
    std::string name;
    if (!(stream >> kind) || kind < 0 || kind > static_cast<int32_t>(PT_REMOTE) ||
        !ReadLineText(stream, &name))
        return false;
    int32_t seatField = 0;
    int32_t strength = 0;
    uint32_t node = 0;
    if (!(stream >> seatField >> strength >> node >> *clock))
        return false;
    seat->m_kind = static_cast<uint32_t>(kind);
    std::memset(seat->m_name, 0, sizeof seat->m_name);
    // A name of 40 characters keeps its first 31; the cleared last byte stays as the terminator.
    std::memcpy(seat->m_name, name.data(),
                name.size() < kMaxNameLength ? name.size() : kMaxNameLength);
    seat->m_tileCount = seatField;
    seat->m_strength = strength;
    seat->m_node = node;
    for (int32_t& figure : seat->m_statistics)
        figure = -1;
    return true;
}

bool SeatsAreInOrder(const CGameSetup& setup)
{
    for (int32_t seat = 0; seat < kGameSetupSeats; ++seat)
    {
        const bool occupied = setup.m_seats[seat].m_kind != PT_EMPTY;
        // With a player count of 2, seats 0 and 1 must be occupied and seats 2 and 3 empty.
        if (occupied != (static_cast<uint32_t>(seat) < setup.m_playerCount))
            return false;
    }
    return true;
}
} // namespace

void WriteSetupText(std::ostream& stream, const CSetupText& text)
{
    const CGameSetup& setup = text.m_setup;
    stream << setup.m_mode << ' ' << setup.m_lesson << ' ' << setup.m_playerCount << ' '
           << setup.m_firstLocalHuman << ' ';
    // The cast makes the stream write one raw byte instead of a digit, and any nonzero switch
    // becomes 1.
    for (uint8_t value : text.m_options.m_switches)
        stream << static_cast<char>(value != 0 ? 1 : 0) << ' ';
    // The name follows all nine bytes although its switch is not the last of them; the reader
    // waits for the ninth byte too.
    if (text.m_options.m_switches[OPTION_USE_CUSTOM_DICTIONARY])
        stream << text.m_options.m_customDictionaryFile << '\n';
    for (int32_t index = 0; index < kGameSetupSeats; ++index)
    {
        const CGameSetupSeat& seat = setup.m_seats[index];
        // The length limit keeps the scan inside the name field even when it holds no terminator.
        stream << seat.m_kind << ' '
               << std::string(seat.m_name, strnlen(seat.m_name, kMaxNameLength)) << '\n'
               << seat.m_tileCount << ' ' << seat.m_strength << ' ' << seat.m_node << ' '
               << text.m_clocks[index] << ' ';
    }
    stream << setup.m_hostNode << ' ' << setup.m_localNode << '\n';
}

bool ReadSetupText(std::istream& stream, CSetupText* text)
{
    CSetupText read = *text;
    CGameSetup& setup = read.m_setup;
    int32_t mode = 0;
    int32_t lesson = 0;
    int32_t playerCount = 0;
    int32_t firstLocalHuman = 0;
    // For two players the first local human may be -1, 0 or 1.
    if (!(stream >> mode >> lesson >> playerCount >> firstLocalHuman) || mode < 0 || lesson < 0 ||
        playerCount < 1 || playerCount > kGameSetupSeats || firstLocalHuman < -1 ||
        firstLocalHuman >= playerCount)
        return false;
    setup.m_mode = static_cast<uint32_t>(mode);
    setup.m_lesson = static_cast<uint32_t>(lesson);
    setup.m_playerCount = static_cast<uint32_t>(playerCount);
    setup.m_firstLocalHuman = firstLocalHuman;
    setup.m_reserved = 0;
    for (uint8_t& value : read.m_options.m_switches)
    {
        char byte = 0;
        // Extracting a char skips white space first, which passes over the separating blanks; the
        // bytes 0 and 1 are not white space themselves.
        if (!(stream >> byte))
            return false;
        value = byte == 1 ? 1 : 0;
    }
    if (read.m_options.m_switches[OPTION_USE_CUSTOM_DICTIONARY])
    {
        std::string name;
        // An empty name is accepted even with the switch on, since the writer puts out an empty
        // line for it.
        if (!ReadLineText(stream, &name) || (!name.empty() && !IsPlainFileName(name)))
            return false;
        read.m_options.m_customDictionaryFile = name;
    }
    for (int32_t seat = 0; seat < kGameSetupSeats; ++seat)
        if (!ReadSeat(stream, &setup.m_seats[seat], &read.m_clocks[seat]))
            return false;
    if (!(stream >> setup.m_hostNode >> setup.m_localNode) || !SeatsAreInOrder(setup))
        return false;
    std::string rest;
    // Takes the line end as well, so whatever follows in the stream starts on a fresh line. A text
    // that stops right after the last node id fails here.
    if (!ReadRestOfLine(stream, &rest))
        return false;
    *text = read;
    return true;
}
