#pragma once

#include "wordgame/Move.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CGameRules;
class CGameState;
class CMoveCollector;

// The exact value of an endgame (bag empty, two players): a full alpha-beta search over every
// legal move and the pass, played on a real game state with its own end-of-game rules (a rack
// played out, or the run of scoreless turns) and rack adjustments. Values are spreads for the
// side to move: the final spread under best play by both sides less the spread now. Positions
// met again by another order of moves are looked up, not searched again.
class CExactEndgameSolver
{
public:
    CExactEndgameSolver(const CGameState& game, const CGameRules* rules);
    ~CExactEndgameSolver();
    CExactEndgameSolver(const CExactEndgameSolver&) = delete;
    CExactEndgameSolver& operator=(const CExactEndgameSolver&) = delete;

    // False when the position needs more than nodeBudget further nodes.
    bool Solve(uint64_t nodeBudget, int32_t* value, CMove* best = nullptr);
    // The value of one move for the side that plays it: its score and the exact rest. Values
    // below floor are only known to be below it: *value is then at most floor - 1.
    bool ValueOfMove(const CMove& move, uint64_t nodeBudget, int32_t* value,
                     int32_t floor = -1000000);
    // Every legal placement of the side to move (the pass not included).
    std::vector<CMove> LegalMoves();
    uint64_t Nodes() const { return m_nodes; }

private:
    struct CBounds
    {
        int32_t m_lower;
        int32_t m_upper;
        uint32_t m_bestMove;
    };

    int32_t Search(int32_t alpha, int32_t beta, CMove* best);
    uint64_t PositionKey() const;
    int32_t ScorelessRun() const;

    std::unique_ptr<CMoveCollector> m_generator;
    CGameState* m_game;
    std::unordered_map<uint64_t, CBounds> m_known;
    uint64_t m_nodes = 0;
    uint64_t m_budget = 0;
    bool m_aborted = false;
};
