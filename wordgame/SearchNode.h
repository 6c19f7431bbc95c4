#pragma once

#include "wordgame/Move.h"

#include <cstdint>

// One node of the endgame move tree: the move that leads to it and the bounds of the best value
// that the side to move after it can still reach. For the side that plays the move, the node is
// therefore worth between m_score - m_upper (pessimistic) and m_score - m_lower (optimistic).
// Nodes come from the shared block pool.
struct CSearchNode
{
    static constexpr int32_t kUnbounded = 200000000;

    // A node on the block pool holding the move; null when the pool is exhausted.
    static CSearchNode* New(const CMove& move, int32_t lower, int32_t upper);
    // Frees the node with every node below it.
    static void DeleteTree(CSearchNode* node);

    int32_t Optimistic() const { return m_move.m_score - m_lower; }
    int32_t Pessimistic() const { return m_move.m_score - m_upper; }
    bool IsLeaf() const { return m_firstChild == nullptr; }
    // The value is known exactly: a move that ends the game, or a subtree that has settled it.
    // A leaf whose bounds from the tables happen to meet is still only an estimate.
    bool IsSettled() const { return m_lower == m_upper && (EndsGame() || !IsLeaf()); }
    // Nothing follows the move: it empties the rack or completes the run of scoreless turns.
    bool EndsGame() const { return m_move.m_emptiesRack || m_endsGame; }

    void AddChild(CSearchNode* child);
    void DeleteChildren();
    int32_t CountChildren() const;

    // Recomputes the bounds of every node with children from the leaves up.
    void BackUp();
    // The child with the highest optimistic value, leaving out one child; ties go to a leaf
    // over an expanded child, then to the wider bounds.
    CSearchNode* BestChild(const CSearchNode* excluded = nullptr) const;
    CSearchNode* SecondBestChild(const CSearchNode* best) const { return BestChild(best); }
    // The child with the highest pessimistic value, with the same ties.
    CSearchNode* BestPessimisticChild() const;
    // The child never expanded with the highest optimistic value, leaving out moves that end
    // the game (their value is exact); null when every other child has been expanded.
    CSearchNode* BestUnexpandedChild() const;
    void ForEachChild(void (*callback)(CSearchNode* child, void* argument), void* argument);

    CMove m_move;
    CSearchNode* m_firstChild = nullptr;
    CSearchNode* m_nextSibling = nullptr;
    int32_t m_lower = -kUnbounded;
    int32_t m_upper = kUnbounded;
    // The letter points the move leaves on its player's rack.
    int32_t m_leavePoints = 0;
    // What a sibling's second look found this node's lower bound may still be too high by.
    int32_t m_pendingCorrection = 0;
    uint8_t m_repliesExamined = 0;
    uint8_t m_opponentGoesOut = 0;
    uint8_t m_endsGame = 0;
    uint8_t m_busy = 0;
};
