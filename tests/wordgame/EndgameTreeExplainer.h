#pragma once

#include "wordgame/Move.h"

#include <cstdint>
#include <vector>

class CGameRules;
class CGameState;
struct CSearchNode;

// The tree an endgame tree search left, copied before the search frees it.
struct CSearchTreeCopy
{
    CMove m_move;
    int32_t m_lower = 0;
    int32_t m_upper = 0;
    std::vector<CSearchTreeCopy> m_children;
};

// A tree inspector (COrvexPlayer::SetTreeInspector) whose context is a CSearchTreeCopy.
void CopySearchTree(const CSearchNode& root, void* context);

// Prints why the search's value of the chosen root move is not the exact one: from that move
// down the line where the bounds part from the exact values (each position solved within the
// node budget) to the leaf whose bounds are wrong, or to the node whose bounds hold the exact
// value but were not narrowed to it, or to the exact best move the tree does not hold.
void ExplainTreeValue(const CSearchTreeCopy& root, const CMove& chosen, const CGameState& game,
                      const CGameRules* rules, uint64_t budget);
