#pragma once

#include "wordgame/GameState.h"
#include "wordgame/OrvexPlayer.h"

#include <cstdint>
#include <cstring>

// Puts the private copy of the game back where a search found it: the searches play moves on
// it as a scratch board and take them back with undo records, which leave the last words and
// the order of the rack tiles behind; a replay and the saved racks restore both.
class CPositionGuard
{
public:
    explicit CPositionGuard(CGameState& game) : m_game(game), m_moveCount(game.GetMoveCount())
    {
        for (int32_t seat = 0; seat < kSeats; ++seat)
            std::strncpy(m_racks[seat], game.GetRack(seat), kRackSize - 1);
    }
    ~CPositionGuard() { Restore(); }
    CPositionGuard(const CPositionGuard&) = delete;
    CPositionGuard& operator=(const CPositionGuard&) = delete;

    void Restore()
    {
        m_game.ReplayTo(m_moveCount);
        for (int32_t seat = 0; seat < kSeats; ++seat)
            m_game.SetRack(seat, m_racks[seat]);
    }
    const char* Rack(int32_t seat) const { return m_racks[seat]; }

private:
    static constexpr int32_t kSeats = 2;

    CGameState& m_game;
    int32_t m_moveCount;
    char m_racks[kSeats][kRackSize] = {};
};

// Lends the player's candidate list to a nested step for one scope: on leaving, the caller's list
// and capacity are in place again. The candidate count is the step's answer and stays as the step
// left it.
class COrvexPlayer::CCandidateListScope
{
public:
    explicit CCandidateListScope(COrvexPlayer& player)
        : m_player(player), m_list(player.m_candidates), m_capacity(player.m_candidateCapacity)
    {
    }
    ~CCandidateListScope()
    {
        m_player.m_candidates = m_list;
        m_player.m_candidateCapacity = m_capacity;
    }
    CCandidateListScope(const CCandidateListScope&) = delete;
    CCandidateListScope& operator=(const CCandidateListScope&) = delete;

    // The caller's list, which receives the step's answer.
    CMove* List() const { return m_list; }
    int32_t Capacity() const { return m_capacity; }

private:
    COrvexPlayer& m_player;
    CMove* m_list;
    int32_t m_capacity;
};

#include "wordgame/MoveEntry.h"
#include "wordgame/RackEvaluator.h"
#include "wordgame/SquareMoveMap.h"

// The opponent's replies of an endgame search: per leave its best and second-best scoring
// placement, linked after a list of further moves into the reply list the bounds walk, with
// the square move map of that list.
struct CEndgameReplyTables
{
    static constexpr int32_t kMostListed = 20;
    static constexpr int32_t kSubsets = CRackEvaluator::kSubsets;
    static constexpr int32_t kMostReplies = kMostListed + 2 * kSubsets;

    enum class EKept
    {
        No,
        Yes,
        SamePlace,
    };

    void Clear();
    // Keeps the move when it is one of the two best of its leave; a move it pushes out of the
    // tables is given back in displaced.
    EKept Keep(const CMove& move, CMove* displaced, bool* hasDisplaced);
    // The list first, then per leave from 127 down; numbered in that order. Null when empty.
    CMoveEntry* Link(const CMove* list, int32_t count, const CGameState* game);

    CMoveEntry m_best[kSubsets];
    CMoveEntry m_second[kSubsets];
    bool m_hasBest[kSubsets] = {};
    bool m_hasSecond[kSubsets] = {};
    CMoveEntry m_entries[kMostReplies];
    int32_t m_entryCount = 0;
    CSquareMoveMap m_map;
};
