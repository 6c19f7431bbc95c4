#pragma once

#include "wordgame/GameState.h"
#include "wordgame/MoveEntry.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/RackEvaluator.h"
#include "wordgame/SquareMoveMap.h"

#include <cstdint>
#include <cstring>

// Puts the private copy of the game back where a search found it: the searches play moves on
// it as a scratch board and take them back with undo records, which leave the last words and
// the order of the rack tiles behind. The position is saved when the guard is made, not rebuilt
// from the records: a rollout deals the opponent a rack the records never drew, so the moves it
// plays from that rack cannot be replayed.
class CPositionGuard
{
public:
    explicit CPositionGuard(CGameState& game) : m_game(game) { game.SavePosition(&m_saved); }
    ~CPositionGuard() { Restore(); }
    CPositionGuard(const CPositionGuard&) = delete;
    CPositionGuard& operator=(const CPositionGuard&) = delete;

    void Restore() { m_game.RestorePosition(m_saved); }

private:
    CGameState& m_game;
    CGameState::CPosition m_saved;
};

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
