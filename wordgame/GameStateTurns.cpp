/*
 * Answers questions about turns, tiles and scores from the move list, the racks and the board, and
 * refills a rack after a move. Moves carry no seat of their own here: SeatOf derives it from the
 * move index, so whose turn it is, who may challenge and whose score grows depend on the list's
 * order. Tile questions start from a full distribution and take away the tiles that can be
 * accounted for. RefillRack is the one method here that changes the game, and it expects the
 * turn's record to be in the list already.
 */
#include "wordgame/GameState.h"

#include "wordgame/SubtractiveRng.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// Bag arithmetic in signed counts: a state whose tiles do not add up must never wrap a count.
struct CSignedCounts
{
    // May go below zero while tiles are removed. Clamping waits until Write, so the order of Add
    // and Remove calls does not change the result.
    int32_t m_count[kTileCodes] = {};

    void Add(const uint16_t* counts)
    {
        for (int32_t code = 0; code < kTileCodes; ++code)
            m_count[code] += counts[code];
    }
    void Add(const char* tiles, int32_t sign)
    {
        for (const char* tile = tiles; *tile; ++tile)
        {
            // Going through unsigned char keeps a negative char from becoming a negative index;
            // codes beyond the table and the unknown tile are passed over.
            const unsigned char code = static_cast<unsigned char>(*tile);
            if (code < kTileCodes && *tile != kUnknownTile)
                m_count[code] += sign;
        }
    }
    void Remove(const char* tiles) { Add(tiles, -1); }
    void Remove(const char* tiles, size_t size)
    {
        // The field may be filled to its last byte with no terminating zero, so it is copied
        // within its size before the zero-terminated walk.
        const std::string bounded(tiles, ::strnlen(tiles, size));
        Add(bounded.c_str(), -1);
    }
    int32_t Write(uint16_t* out) const
    {
        // One tile in the set and two removed leaves -1, which is written as 0. The total returned
        // is counted from the clamped values.
        for (int32_t code = 0; code < kTileCodes; ++code)
            out[code] = static_cast<uint16_t>(std::max(m_count[code], 0));
        return CountTiles(out);
    }
};
} // namespace

int32_t CGameState::SeatOf(int32_t moveIndex) const
{
    // The second modulo brings a negative index back to a seat: with two players, -1 gives (-1 +
    // 2) % 2 = 1. Without players the seat is 0, which avoids dividing by zero.
    return m_playerCount > 0 ? ((moveIndex % m_playerCount) + m_playerCount) % m_playerCount : 0;
}

int32_t CGameState::GetSeatOnTurn() const
{
    // The move count is also the index that the next move will get.
    return SeatOf(m_moveCount);
}

// Returns -1 when no move qualifies, so check the result before using it as a seat.
int32_t CGameState::GetLastMover(bool skipDroppedTurns) const
{
    for (int32_t index = m_moveCount - 1; index >= 0; --index)
    {
        if (!skipDroppedTurns || !m_moves[index]->IsDroppedTurn())
            return SeatOf(index);
    }
    return -1;
}

int32_t CGameState::FindLastTurn() const
{
    for (int32_t index = m_moveCount - 1; index >= 0; --index)
    {
        const CMove& record = *m_moves[index];
        if (!record.IsDroppedTurn() && !record.IsLostTurn())
            return index;
    }
    return -1;
}

// Looks past dropped and lost turns to the last real turn. That turn must belong to another seat,
// must still stand, and must not have been challenged yet; a negative m_challengedBy means nobody
// has.
bool CGameState::CanChallenge(int32_t seat) const
{
    if (m_lastWordCount == 0)
        return false;
    const int32_t played = FindLastTurn();
    if (played < 0 || SeatOf(played) == seat)
        return false;
    const CMove& play = *m_moves[played];
    return !play.m_withdrawn && play.m_challengedBy < 0;
}

bool CGameState::LastMoveWasPass() const
{
    return m_moveCount > 0 && m_moves[m_moveCount - 1]->IsPass();
}

bool CGameState::LastMoveFormedInvalidWord() const
{
    if (m_rules == nullptr)
        return false;
    for (int32_t index = 0; index < m_lastWordCount; ++index)
    {
        if (!m_rules->IsWordAccepted(m_lastWords[index]))
            return true;
    }
    return false;
}

bool CGameState::HasEmptyRack() const
{
    for (int32_t seat = 0; seat < m_playerCount; ++seat)
    {
        if (m_players[seat].m_rack[0] == 0)
            return true;
    }
    return false;
}

// Counts what a seat cannot see: the distribution less its own rack, its placed tiles and the
// board. Tiles on the other racks stay in the count, so the total is not the size of the bag.
int32_t CGameState::GetUnseenTiles(int32_t seat, uint16_t* counts) const
{
    CountLetters(counts, "");
    if (m_rules == nullptr || m_playerCount <= 0)
        return 0;
    seat = SeatOf(seat);
    const bool territory = m_rules->m_gameType == GAME_TERRITORY;
    auto unseenOf = [&](int32_t owner, CSignedCounts* unseen)
    {
        uint16_t bag[kTileCodes];
        if (territory)
            m_rules->GetSeatTileCounts(bag, owner);
        else
            m_rules->GetTileCounts(bag);
        unseen->Add(bag);
        unseen->Remove(m_players[owner].m_rack);
        unseen->Remove(m_players[owner].m_placedTiles, kPlacedTilesSize);
        unseen->Remove(m_boardTiles);
    };
    CSignedCounts unseen;
    unseenOf(seat, &unseen);
    int32_t total = unseen.Write(counts);
    // In the territory game each seat has its own distribution. The step below pairs a seat with 1
    // - seat, which exists for seats 0 and 1 only.
    if (!territory || seat > 1)
        return total;
    bool ownSetUnseen = false;
    for (int32_t code = 0; code < kTileCodes; ++code)
        ownSetUnseen =
            ownSetUnseen || (counts[code] > 0 && m_rules->IsInLetterSet(static_cast<char>(code)));
    if (!ownSetUnseen)
        return total;
    // While the seat still has a letter-set tile unseen, the other seat's unseen letter-set tiles
    // count as well: 5 unseen here and 2 such tiles there make 7. Negative counts are skipped so
    // that they cannot lower the total.
    CSignedCounts other;
    unseenOf(1 - seat, &other);
    for (int32_t code = 0; code < kTileCodes; ++code)
    {
        if (m_rules->IsInLetterSet(static_cast<char>(code)) && other.m_count[code] > 0)
        {
            counts[code] = static_cast<uint16_t>(counts[code] + other.m_count[code]);
            total += other.m_count[code];
        }
    }
    return total;
}

bool CGameState::CanExchangeNow() const
{
    if (m_rules == nullptr || m_playerCount <= 0)
        return false;
    uint16_t counts[kTileCodes];
    return m_rules->CanExchange(GetUnseenTiles(GetSeatOnTurn(), counts), m_playerCount);
}

bool CGameState::IsEndgame() const
{
    uint16_t counts[kTileCodes];
    // Seen from seat 0, the other rack is part of the count, so this asks whether that rack and
    // the bag together hold at most seven tiles.
    return m_playerCount == 2 && GetUnseenTiles(0, counts) < 8;
}

int32_t CGameState::GetLetterSetTilesInBag(int32_t seat) const
{
    if (m_rules == nullptr || seat < 0 || seat >= kMaxPlayers)
        return 0;
    const CPlayerRecord& player = m_players[seat];
    int32_t held = 0;
    for (const char* tile = player.m_rack; *tile; ++tile)
        held += m_rules->IsInLetterSet(*tile) ? 1 : 0;
    for (size_t index = 0; index < kPlacedTilesSize && player.m_placedTiles[index]; ++index)
        held += m_rules->IsInLetterSet(player.m_placedTiles[index]) ? 1 : 0;
    // Works back from a total of four: one letter-set tile on the rack and two placed leave 4 - 3
    // = 1. The result is not clamped, so more than four held would make it negative.
    return 4 - held;
}

int32_t CGameState::DrawTiles(char* out, size_t capacity, int32_t count, int32_t letterSetCount,
                              CSubtractiveRng& rng, int32_t seat) const
{
    // With no capacity there is not even room for the terminating zero, so out stays untouched.
    if (capacity == 0)
        return 0;
    out[0] = 0;
    if (m_rules == nullptr || seat < 0 || seat >= kMaxPlayers)
        return 0;
    const bool territory = m_rules->m_gameType == GAME_TERRITORY;
    uint16_t counts[kTileCodes];
    if (territory)
        m_rules->GetSeatTileCounts(counts, seat);
    else
        m_rules->GetTileCounts(counts);
    CSignedCounts bag;
    bag.Add(counts);
    bag.Remove(m_players[seat].m_rack);
    bag.Remove(m_players[seat].m_placedTiles, kPlacedTilesSize);
    bag.Remove(m_boardTiles);
    // Tiles given back this turn cannot come back at once.
    if (m_moveCount > 0 && m_moves[m_moveCount - 1]->IsPassOrExchange())
        bag.Remove(m_moves[m_moveCount - 1]->m_word);
    // Outside the territory game the seats share one bag, so the other racks come out too. The
    // rack of a removed player is not subtracted, which leaves its tiles available to draw.
    if (!territory)
    {
        for (int32_t other = 0; other < m_playerCount; ++other)
        {
            if (other != seat && !m_players[other].m_removed)
                bag.Remove(m_players[other].m_rack);
        }
    }
    bag.Write(counts);
    char tiles[kDistributionSize * 2];
    int32_t left = LettersToString(counts, tiles, sizeof tiles);
    int32_t setTiles = 0;
    for (int32_t index = 0; index < left; ++index)
        setTiles += m_rules->IsInLetterSet(tiles[index]) ? 1 : 0;

    int32_t toDraw = std::clamp<int32_t>(count, 0, static_cast<int32_t>(capacity) - 1);
    int32_t drawn = 0;
    // Removes a tile by moving the last one into its place: taking index 1 of ABCD leaves ADC with
    // left at 3. The letter-set count has to be adjusted first, while the tile is still in its
    // slot.
    auto take = [&](int32_t index)
    {
        setTiles -= m_rules->IsInLetterSet(tiles[index]) ? 1 : 0;
        out[drawn++] = tiles[index];
        tiles[index] = tiles[--left];
        --toDraw;
    };
    // Picks at random until a letter-set tile comes up. A positive setTiles guarantees that one
    // exists, so the loop ends and left is never zero in the modulo. Missed picks also use up
    // random numbers, so changing this loop changes later draws from the same seed.
    while (letterSetCount > 0 && setTiles > 0 && toDraw > 0)
    {
        const int32_t index = static_cast<int32_t>(rng.Next() % static_cast<uint32_t>(left));
        if (m_rules->IsInLetterSet(tiles[index]))
        {
            take(index);
            --letterSetCount;
        }
    }
    // A refused letter-set tile is picked again. This cannot run forever, because refusal requires
    // setTiles < left, meaning some other tile remains.
    while (toDraw > 0 && left > 0)
    {
        const int32_t index = static_cast<int32_t>(rng.Next() % static_cast<uint32_t>(left));
        // Letter-set tiles come only from the draws above, unless nothing else is left.
        if (m_rules->IsInLetterSet(tiles[index]) && setTiles < left)
            continue;
        take(index);
    }
    out[drawn] = 0;
    return drawn;
}

// Runs after the move is appended and its tiles have left the rack, since the room is worked out
// from the rack as it stands. A withdrawn move draws nothing.
void CGameState::RefillRack(CSubtractiveRng& rng)
{
    if (m_moveCount == 0 || m_playerCount <= 0)
        return;
    CMove& record = *m_moves[m_moveCount - 1];
    if (record.m_withdrawn)
        return;
    const int32_t seat = SeatOf(m_moveCount - 1);
    char* rack = m_players[seat].m_rack;
    // The draw has to fit the record and the rack.
    const int32_t room = std::min<int32_t>(static_cast<int32_t>(kMoveTilesSize),
                                           static_cast<int32_t>(kRackSize - 1 - std::strlen(rack)));
    char drawn[kMoveTilesSize + 1];
    DrawTiles(drawn, sizeof drawn, std::min<int32_t>(record.m_tileCount, room),
              record.m_letterSetDraws, rng, seat);
    std::strcat(rack, drawn);
    // The record keeps the tiles that were really drawn, which may be fewer than the move played
    // once the bag runs low.
    record.SetDrawnTiles(drawn);
}

bool CGameState::IsGameOver() const
{
    if (m_rules == nullptr)
        return true;
    if (m_rules->IsSchoolRound())
        return SumOfScores() == m_rules->m_targetWords;
    // Both counts run back from the newest move and stop at the first one that breaks the run. The
    // limits are per player: a scoreless limit of 3 with two players ends the game after 6 such
    // moves in a row.
    int32_t scoreless = 0;
    while (scoreless < m_moveCount && m_moves[m_moveCount - 1 - scoreless]->m_score <= 0)
        ++scoreless;
    int32_t passes = 0;
    while (passes < m_moveCount && m_moves[m_moveCount - 1 - passes]->IsPass())
        ++passes;
    if (scoreless >= m_rules->m_scorelessLimit * m_playerCount ||
        passes >= m_rules->m_passLimit * m_playerCount)
        return true;
    switch (m_rules->m_gameType)
    {
    case GAME_STANDARD:
        return HasEmptyRack();
    case GAME_STACKING:
        for (int32_t seat = 0; seat < m_playerCount; ++seat)
        {
            if (m_players[seat].m_rack[0] != 0)
                return false;
        }
        return true;
    case GAME_TERRITORY:
        return m_playerCount > 0 && m_players[GetSeatOnTurn()].m_rack[0] == 0;
    case GAME_MOVE_LIMIT:
        // The comparison is strict: with a limit of 10 the game goes on at 10 moves and ends at
        // 11.
        return m_moveCount > m_moveLimit || HasEmptyRack();
    default:
        return false;
    }
}

int32_t CGameState::GetPlayerScore(int32_t seat) const
{
    if (m_rules == nullptr || seat < 0 || seat >= m_playerCount)
        return 0;
    int32_t score = 0;
    if (m_rules->m_gameType == GAME_TERRITORY)
        score = TerritoryCount(seat);
    else
    {
        // A seat's moves lie m_playerCount apart: seat 1 of 3 owns indexes 1, 4, 7 and so on.
        for (int32_t index = seat; index < m_moveCount; index += m_playerCount)
            score += m_moves[index]->m_score;
    }
    return score + GetEndRackAdjustment(seat);
}

// Stays zero until the game is over. Then each seat loses the value of its own rack, and a seat
// with an empty rack gains the value of the others: racks worth 0 and 9 give +9 and -9.
int32_t CGameState::GetEndRackAdjustment(int32_t seat) const
{
    if (m_rules == nullptr || seat < 0 || seat >= m_playerCount || !IsGameOver())
        return 0;
    const char* rack = m_players[seat].m_rack;
    int32_t adjustment = -m_rules->GetTilesValue(rack);
    if (rack[0] == 0)
    {
        for (int32_t other = 0; other < m_playerCount; ++other)
        {
            if (other != seat)
                adjustment += m_rules->GetTilesValue(m_players[other].m_rack);
        }
    }
    return adjustment;
}

int32_t CGameState::GetPenaltyScore(int32_t seat) const
{
    if (m_rules == nullptr || !m_rules->m_timePenalties || seat < 0 || seat >= m_playerCount)
        return 0;
    // Takes the seat's latest record, whatever kind of move it is.
    for (int32_t index = m_moveCount - 1; index >= 0; --index)
    {
        if (SeatOf(index) == seat)
            return m_moves[index]->m_score;
    }
    return 0;
}
