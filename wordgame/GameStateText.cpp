/*
 * Writes a game as text, reads it back and computes its checksum. The text holds the letter set,
 * the starting racks and the moves but no board, so loading replays every record through DoMove
 * and thereby applies the rules of play to it. LoadFrom parses everything before it changes the
 * state, and Load runs it on a copy that replaces the game only on success. The rules are shared
 * with that copy, which is why their letter set is backed up separately. After each step
 * HoldsMoreThanTheBag checks that the tiles in play could exist.
 */
#include "wordgame/GameState.h"

#include "wordgame/Hash64.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

namespace
{
// Far more records than any game can hold; a count above it is damage.
constexpr int32_t kMaxSavedMoves = 32767;

// The previous hash is the seed of the next step, so the result depends on the order of the pieces
// as well as their content.
uint32_t HashStep(const void* bytes, size_t length, uint32_t seed)
{
    return static_cast<uint32_t>(Hash64(bytes, length, seed));
}

// Accepts a token only if the whole of it is a number in range: "12x" stops before the end and is
// refused, and so is a number too large for int32_t. The value may have been written even when the
// answer is false.
bool ReadInteger(std::istream& stream, int32_t low, int32_t high, int32_t* value)
{
    std::string token;
    if (!(stream >> token))
        return false;
    const char* end = token.data() + token.size();
    const auto [stop, error] = std::from_chars(token.data(), end, *value);
    return error == std::errc() && stop == end && *value >= low && *value <= high;
}

bool IsRackTile(char c)
{
    return (c >= 'a' && c <= 'z') || c == kBlankTile || c == kUnknownTile;
}

// A backslash, then up to limit characters that pass the test.
bool ReadTiles(std::istream& stream, size_t limit, bool (*accepts)(char), std::string* tiles)
{
    std::string token;
    // The backslash is not counted against the limit. It makes an empty rack a readable token,
    // "\", which the stream would otherwise skip as white space.
    if (!(stream >> token) || token.empty() || token[0] != '\\' || token.size() - 1 > limit)
        return false;
    *tiles = token.substr(1);
    for (char c : *tiles)
    {
        if (!accepts(c))
            return false;
    }
    return true;
}

// The rules' letter set and the seat bags it changes, put back when a text is refused.
struct CLetterSetBackup
{
    explicit CLetterSetBackup(const CGameRules& rules)
        : m_seatTiles{rules.m_seatTiles[0], rules.m_seatTiles[1]}
    {
        std::memcpy(m_letterSet, rules.m_letterSet, sizeof m_letterSet);
    }
    void Restore(CGameRules* rules) const
    {
        std::memcpy(rules->m_letterSet, m_letterSet, sizeof m_letterSet);
        rules->m_seatTiles[0] = m_seatTiles[0];
        rules->m_seatTiles[1] = m_seatTiles[1];
    }

    char m_letterSet[kLetterSetSize];
    std::string m_seatTiles[2];
};
} // namespace

uint32_t CGameState::ComputeChecksum(int32_t n, bool mask) const
{
    uint32_t hash = 0;
    for (int32_t seat = 0; seat < m_playerCount; ++seat)
    {
        const CPlayerRecord& player = m_players[seat];
        hash = HashStep(player.m_initialRack, std::strlen(player.m_initialRack), hash);
        hash = HashStep(&player.m_removed, 1, hash);
    }
    // A count outside the list is cut to it: a negative n hashes no moves, and n = 5 with three
    // moves hashes three.
    const int32_t count = std::min(std::max(n, 0), static_cast<int32_t>(m_moves.size()));
    for (int32_t index = 0; index < count; ++index)
    {
        // Masking applies to the last of the n records only. If n is beyond the list, no record is
        // masked.
        const uint32_t record = static_cast<uint32_t>(m_moves[index]->Hash(mask && index == n - 1));
        // Split into bytes by hand, lowest first, so the checksum is the same whatever the byte
        // order of the machine.
        const uint8_t bytes[4] = {static_cast<uint8_t>(record), static_cast<uint8_t>(record >> 8),
                                  static_cast<uint8_t>(record >> 16),
                                  static_cast<uint8_t>(record >> 24)};
        hash = HashStep(bytes, sizeof bytes, hash);
    }
    return hash;
}

void CGameState::Save(std::ostream& stream) const
{
    // The leading backslash keeps the line from being empty, which ReadTiles relies on.
    stream << '\\' << (m_rules ? m_rules->m_letterSet : "") << '\n' << std::flush;
    stream << m_playerCount << '\n' << std::flush;
    for (int32_t seat = 0; seat < m_playerCount; ++seat)
    {
        stream << '\\' << m_players[seat].m_initialRack << '\n' << std::flush;
        stream << (m_players[seat].m_removed ? 1 : 0) << '\n' << std::flush;
    }
    // Uses m_moveCount and not the size of the list, because UndoPlacement lowers the count and
    // leaves the record in m_moves.
    stream << m_moveCount << '\n' << std::flush;
    for (int32_t index = 0; index < m_moveCount; ++index)
    {
        m_moves[index]->Write(stream);
        stream << '\n' << std::flush;
    }
}

// Compares the tiles on racks and board with the bag, code by code. With one q in the bag, a q on
// a rack and another on the board give 2 > 1.
bool CGameState::HoldsMoreThanTheBag() const
{
    int32_t held[kTileCodes] = {};
    auto add = [&held](const char* tiles, size_t size)
    {
        for (size_t index = 0; index < size && tiles[index]; ++index)
        {
            const unsigned char code = static_cast<unsigned char>(tiles[index]);
            // An unknown tile could be any letter, so it cannot be held against a particular
            // count.
            if (code < kTileCodes && tiles[index] != kUnknownTile)
                ++held[code];
        }
    };
    auto exceeds = [&held](const uint16_t* bag)
    {
        for (int32_t code = 0; code < kTileCodes; ++code)
        {
            if (held[code] > bag[code])
                return true;
        }
        return false;
    };
    uint16_t bag[kTileCodes];
    // In the territory game each seat has its own bag, so the counts start afresh for every seat.
    if (m_rules->m_gameType == GAME_TERRITORY)
    {
        for (int32_t seat = 0; seat < m_playerCount; ++seat)
        {
            std::fill(std::begin(held), std::end(held), 0);
            add(m_players[seat].m_rack, kRackSize);
            add(m_players[seat].m_placedTiles, kPlacedTilesSize);
            m_rules->GetSeatTileCounts(bag, seat);
            if (exceeds(bag))
                return true;
        }
        return false;
    }
    // The rack of a seat that has left went back into the bag.
    for (int32_t seat = 0; seat < m_playerCount; ++seat)
    {
        if (!m_players[seat].m_removed)
            add(m_players[seat].m_rack, kRackSize);
    }
    add(m_boardTiles, kBoardTilesSize);
    m_rules->GetTileCounts(bag);
    return exceeds(bag);
}

bool CGameState::Load(std::istream& stream)
{
    if (m_rules == nullptr)
        return false;
    // Taken before LoadFrom, which changes the shared rules even when it fails later.
    const CLetterSetBackup letterSet(*m_rules);
    CGameState loaded(*this);
    if (loaded.LoadFrom(stream))
    {
        *this = loaded;
        return true;
    }
    letterSet.Restore(m_rules);
    return false;
}

bool CGameState::LoadFrom(std::istream& stream)
{
    std::string letterSet;
    int32_t playerCount;
    if (!ReadTiles(
            stream, kLetterSetSize - 1, [](char c) { return c >= 'a' && c <= 'z'; }, &letterSet) ||
        !ReadInteger(stream, 1, kMaxPlayers, &playerCount))
        return false;
    std::string racks[kMaxPlayers];
    int32_t removed[kMaxPlayers] = {};
    for (int32_t seat = 0; seat < playerCount; ++seat)
    {
        if (!ReadTiles(stream, kRackSize - 1, IsRackTile, &racks[seat]) ||
            !ReadInteger(stream, INT32_MIN, INT32_MAX, &removed[seat]))
            return false;
    }
    int32_t count;
    if (!ReadInteger(stream, 0, kMaxSavedMoves, &count))
        return false;
    // Records are collected outside the state, so damaged text is refused before the game or its
    // rules are touched.
    std::vector<std::unique_ptr<CMove>> records;
    for (int32_t index = 0; index < count; ++index)
    {
        // m_challengedBy is -1 for a play nobody challenged. Its upper limit is kMaxPlayers, not
        // one less, because the referee's challenges use the seat after the last.
        auto record = std::make_unique<CMove>();
        // Challenges and no-challenge answers are never stored.
        if (!record->Read(stream) || record->m_challenger >= 0 || record->m_noChallenge ||
            record->m_challengedBy < -1 || record->m_challengedBy > kMaxPlayers)
            return false;
        records.push_back(std::move(record));
    }

    // Set first because it changes the seat bags that HoldsMoreThanTheBag compares with below.
    m_rules->SetLetterSet(letterSet.c_str());
    m_playerCount = playerCount;
    for (int32_t seat = 0; seat < playerCount; ++seat)
    {
        SetInitialRack(seat, racks[seat].c_str());
        m_players[seat].m_removed = removed[seat] != 0 ? 1 : 0;
    }
    m_moves = std::move(records);
    m_moves.reserve(m_moves.size() + 16);
    ResetBoard();
    RestoreInitialRacks();
    // The starting racks are checked on their own, before any move can hide or add tiles.
    if (HoldsMoreThanTheBag())
        return false;
    for (int32_t index = 0; index < count; ++index)
    {
        // Replaying works out placement scores and leaves anew, so those in the text are not
        // relied on. The bag is checked after every move because drawn tiles come straight from
        // the record.
        if (DoMove(m_moves[index].get(), nullptr) != MOVE_APPLIED || HoldsMoreThanTheBag())
            return false;
    }
    return m_moveCount == count;
}
