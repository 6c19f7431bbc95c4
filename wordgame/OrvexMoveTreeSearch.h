#pragma once

#include "wordgame/OrvexPlayer.h"
#include "wordgame/OrvexSearchSupport.h"
#include "wordgame/RackEvaluator.h"
#include "wordgame/SearchNode.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// The tree search's own record and figures, shared by the files of its steps: the expansion and
// its descent, and the tightening of the children's bounds by the opponent's actual replies.
namespace OrvexMoveTree
{
inline constexpr int32_t kListSize = 10;
inline constexpr int32_t kWholeRack = CRackEvaluator::kSubsets - 1;
} // namespace OrvexMoveTree

// Everything one tree search keeps while it expands its nodes; its call owns it.
struct COrvexPlayer::CMoveTreeSearch : CSearchContext
{
    using CSearchContext::CSearchContext;

    CEndgameReplyTables m_replies;
    CEndgameReplies m_replyList;
    CMove m_opponentList[OrvexMoveTree::kListSize];
    CMove m_ownList[OrvexMoveTree::kListSize];

    int32_t m_legalMoves = 0;
    CSearchNode* m_leaf = nullptr;
    int32_t m_ownPoints = 0;
    int32_t m_opponentPoints = 0;
    int32_t hiTop[OrvexMoveTree::kListSize] = {};
    int32_t loTop[OrvexMoveTree::kListSize] = {};
    CMove goOut;
    bool hasGoOut = false;
    bool outOfNodes = false;
    CSearchNode* tightened = nullptr;
    int32_t tightenedLeavePoints = 0;

    // The replies generated after each tightened child, which the second look reads again
    // instead of generating them once more.
    struct CSeenReply
    {
        int32_t m_score;
        uint16_t m_leave;
    };
    struct CRepliesAfter
    {
        size_t m_first;
        size_t m_end;
        // The moves the generation weighed, each of which stepped the strength draw.
        int32_t m_considered;
    };
    std::vector<CSeenReply> m_seenReplies;
    std::unordered_map<const CSearchNode*, CRepliesAfter> m_repliesAfter;

    // Every own move of the expansion as the tables' generation found it, which the bounding
    // pass reads again instead of generating the moves once more.
    struct COwnMove
    {
        CMove m_move;
        int32_t m_leavePoints;
    };
    std::vector<COwnMove> m_ownMoves;
    int32_t m_ownConsidered = 0;
};
