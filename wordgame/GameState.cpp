/*
 * Holds the stored side of a game: set-up, copying, replay, the list of records and simple
 * look-ups. The position (board, racks, last words, move count) is kept apart from the record
 * list, so it can be saved and restored alone. The move count says how many records are in force;
 * the list may be longer, and those beyond it wait to be replayed or overwritten. Going back
 * therefore means resetting the position and applying records again through DoMove, or restoring a
 * saved position.
 */
#include "wordgame/GameState.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t kMoveSlotStep = 16;

// Keeps at most 19 tiles and zeroes the rest; null gives an empty rack. The rack is cleared before
// tiles is read, so tiles must not point into the same rack.
void CopyRack(char* rack, const char* tiles)
{
    std::memset(rack, 0, kRackSize);
    if (tiles != nullptr)
        std::memcpy(rack, tiles, ::strnlen(tiles, kRackSize - 1));
}
} // namespace

// One list of fields serves both directions, so a field added to CPosition must be added here too.
// The rules, player count, records and move limit are not part of a position.
template <typename To, typename From> void CGameState::CopyPosition(To* to, const From& from)
{
    std::memcpy(to->m_players, from.m_players, sizeof from.m_players);
    std::memcpy(to->m_letters, from.m_letters, sizeof from.m_letters);
    std::memcpy(to->m_blank, from.m_blank, sizeof from.m_blank);
    std::memcpy(to->m_height, from.m_height, sizeof from.m_height);
    std::memcpy(to->m_owner, from.m_owner, sizeof from.m_owner);
    std::memcpy(to->m_boardTiles, from.m_boardTiles, sizeof from.m_boardTiles);
    std::memcpy(to->m_lastWords, from.m_lastWords, sizeof from.m_lastWords);
    to->m_lastWordCount = from.m_lastWordCount;
    to->m_moveCount = from.m_moveCount;
}

CGameState::CGameState() : m_rules(nullptr), m_playerCount(0), m_moveCount(0), m_moveLimit(0)
{
    std::memset(m_players, 0, sizeof m_players);
    ResetBoard();
    m_moves.reserve(kMoveSlotStep);
}

// The default constructor runs first because the assignment reads the size of this game's record
// list.
CGameState::CGameState(const CGameState& other) : CGameState()
{
    *this = other;
}

CGameState& CGameState::operator=(const CGameState& other)
{
    if (this == &other)
        return *this;
    // Both games then point to the same rules object, while the records below are copied one by
    // one.
    m_rules = other.m_rules;
    m_playerCount = other.m_playerCount;
    CopyPosition(this, other);
    // A player is given the game before every move: the records it holds already are
    // overwritten in place, and only the new ones are allocated.
    const size_t count = other.m_moves.size();
    if (m_moves.size() > count)
        m_moves.resize(count);
    m_moves.reserve(std::max(other.m_moves.capacity(), kMoveSlotStep));
    for (size_t index = 0; index < count; ++index)
    {
        // With 5 records here and 7 in the other game, 0 to 4 are overwritten and 5 and 6
        // allocated.
        if (index < m_moves.size())
            *m_moves[index] = *other.m_moves[index];
        else
            m_moves.push_back(std::make_unique<CMove>(*other.m_moves[index]));
    }
    m_moveLimit = other.m_moveLimit;
    return *this;
}

CGameState::~CGameState() = default;

// Leaves the board, the removed flags and the stored records alone. Clear sets the player count to
// 0 and wipes the racks, so it belongs before this call, not after.
void CGameState::Init(CGameRules* rules, int32_t playerCount)
{
    m_rules = rules;
    m_playerCount = std::clamp(playerCount, 0, kMaxPlayers);
    m_moveLimit = 0;
    m_moveCount = 0;
    for (CPlayerRecord& player : m_players)
    {
        CopyRack(player.m_initialRack, "");
        CopyRack(player.m_rack, "");
    }
}

void CGameState::SetInitialRack(int32_t seat, const char* tiles)
{
    if (seat < 0 || seat >= kMaxPlayers)
        return;
    CopyRack(m_players[seat].m_initialRack, tiles);
    CopyRack(m_players[seat].m_rack, tiles);
}

// Changes the current rack only; a replay starts from the initial rack again and drops this
// change.
void CGameState::SetRack(int32_t seat, const char* tiles)
{
    if (seat >= 0 && seat < kMaxPlayers)
        CopyRack(m_players[seat].m_rack, tiles);
}

void CGameState::SetPlayerRemoved(int32_t seat, bool removed)
{
    if (seat >= 0 && seat < kMaxPlayers)
        m_players[seat].m_removed = removed ? 1 : 0;
}

void CGameState::Clear()
{
    ResetBoard();
    m_playerCount = 0;
    std::memset(m_players, 0, sizeof m_players);
}

// Leaves racks, removed flags and records as they are, which lets ReplayTo play the same records
// again. Of the pending lost turns only the count is reset; old entries beyond it have no meaning.
void CGameState::ResetBoard()
{
    std::memset(m_letters, 0, sizeof m_letters);
    std::memset(m_blank, 0, sizeof m_blank);
    std::memset(m_height, 0, sizeof m_height);
    for (auto& row : m_owner)
        std::fill(std::begin(row), std::end(row), int16_t{-1});
    std::memset(m_boardTiles, 0, sizeof m_boardTiles);
    std::memset(m_lastWords, 0, sizeof m_lastWords);
    m_lastWordCount = 0;
    for (CPlayerRecord& player : m_players)
    {
        std::memset(player.m_placedTiles, 0, sizeof player.m_placedTiles);
        player.m_pendingLostTurnCount = 0;
    }
    m_moveCount = 0;
}

void CGameState::RestoreInitialRacks()
{
    for (CPlayerRecord& player : m_players)
        std::memcpy(player.m_rack, player.m_initialRack, kRackSize);
}

int32_t CGameState::ReplayTo(int32_t n)
{
    ResetBoard();
    RestoreInitialRacks();
    // A negative n gives the starting position, and one past the list replays everything stored.
    const int32_t count = std::clamp(n, 0, static_cast<int32_t>(m_moves.size()));
    int32_t result = MOVE_APPLIED;
    // Every later record would belong to the wrong seat once one is refused.
    for (int32_t index = 0; index < count && result == MOVE_APPLIED; ++index)
        result = DoMove(m_moves[index].get(), nullptr);
    return result;
}

void CGameState::SavePosition(CPosition* position) const
{
    CopyPosition(position, *this);
}

// The move count goes back but the list does not shrink: saved at 6 and played on to 8, the game
// still stores records 6 and 7, and the next AppendMove overwrites slot 6.
void CGameState::RestorePosition(const CPosition& position)
{
    CopyPosition(this, position);
}

// Writes at the move count, not at the end of the list, and relies on the count never exceeding
// the list's size; otherwise the new record would not land in its slot.
void CGameState::AppendMove(const CMove& record)
{
    const size_t slot = static_cast<size_t>(m_moveCount);
    if (slot < m_moves.size())
    {
        // ReplayTo passes the stored records themselves, which need no copy.
        if (m_moves[slot].get() != &record)
            *m_moves[slot] = record;
    }
    else
    {
        // Grows by 16 slots at a time instead of leaving the step to the vector.
        if (m_moves.size() == m_moves.capacity())
            m_moves.reserve(m_moves.size() + kMoveSlotStep);
        m_moves.push_back(std::make_unique<CMove>(record));
    }
    m_moves[slot]->m_checksum = 0;
    ++m_moveCount;
}

// Bounded by the stored list, not the move count, so it also returns records that a replay has
// stepped back over. The game keeps ownership, and a later append or assignment may overwrite the
// record.
const CMove* CGameState::GetMove(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_moves.size()))
        return nullptr;
    return m_moves[index].get();
}

int16_t CGameState::GetMoveScore(int32_t index) const
{
    const CMove* record = GetMove(index);
    return record ? record->m_score : 0;
}

const char* CGameState::GetRack(int32_t seat) const
{
    // The number passes through SeatOf as a move index would, unlike the clamping in
    // GetPlayerRecord; without players SeatOf is not asked.
    return m_playerCount > 0 ? m_players[SeatOf(seat)].m_rack : "";
}

const CPlayerRecord& CGameState::GetPlayerRecord(int32_t seat) const
{
    return m_players[std::clamp(seat, 0, kMaxPlayers - 1)];
}

int16_t CGameState::GetHeight(int32_t row, int32_t column) const
{
    return IsOnBoard(row, column) ? m_height[row][column] : 0;
}

int16_t CGameState::GetOwner(int32_t row, int32_t column) const
{
    return IsOnBoard(row, column) ? m_owner[row][column] : -1;
}

const char* CGameState::GetLastWord(int32_t index) const
{
    if (index < 0 || index >= m_lastWordCount)
        return "";
    return m_lastWords[index];
}
