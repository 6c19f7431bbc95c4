#include "wordgame/OrvexMoveTreeSearch.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace OrvexMoveTree;

bool COrvexPlayer::TightenWithReply(COrvexPlayer* player, const char*, int32_t)
{
    CMoveTreeSearch& tree = AcceptContext<CMoveTreeSearch>(player);
    CSearchNode& child = *tree.tightened;
    const int32_t score = player->m_generator.m_current.m_score;
    tree.m_seenReplies.push_back({score, player->m_generator.m_evaluator->m_currentSubset});
    if (player->m_generator.m_current.m_wholeRack)
    {
        const int32_t value = score + 2 * tree.tightenedLeavePoints;
        child.m_lower = std::max(child.m_lower, value);
        child.m_upper = std::max(child.m_upper, value);
        child.m_opponentGoesOut = 1;
    }
    else
    {
        int32_t a = 0;
        int32_t b = 0;
        const int32_t v = player->m_generator.m_evaluator->SpreadFromCurrent(
            child.m_move.m_rackSlots & kWholeRack, &a, &b);
        // v is the spread of the side that played the child, a the replier's margin and b its
        // own: the replier's value r - v can rise by b (the child's side's plan is blocked) and
        // fall by a, as the reply bounds of an expansion read them.
        child.m_upper = std::max(child.m_upper, score - v + b);
        child.m_lower = std::max(child.m_lower, score - v - a);
    }
    child.m_upper = std::max(child.m_upper, child.m_lower);
    child.m_repliesExamined = 1;
    return false;
}

// The opponent's actual replies after the promising children can only make them worse.
void COrvexPlayer::TightenChildren(CMoveTreeSearch& tree, CSearchNode* leaf)
{
    struct CChild
    {
        CSearchNode* node;
        int32_t leavePoints;
    };
    tree.m_seenReplies.clear();
    tree.m_repliesAfter.clear();
    std::vector<CChild> children;
    for (CSearchNode* child = leaf->m_firstChild; child; child = child->m_nextSibling)
    {
        if (child->IsLeaf() && child->m_move.IsPlacement() && !child->m_move.m_emptiesRack)
            children.push_back({child, child->m_leavePoints});
    }
    if (children.empty())
        return;
    const std::string opponent = m_game->GetRack(1 - m_game->GetSeatOnTurn());
    m_generator.PrepareSearch(opponent.c_str(), 1);
    m_generator.m_evaluator->SetRack(m_generator.m_rackCounts);
    int32_t bestPessimistic = -1000000;
    for (const CChild& child : children)
    {
        // A halt ends the search after this expansion: its bounds no longer matter.
        if (ShouldStop())
            return;
        if (child.node->Optimistic() < bestPessimistic)
            continue;
        tree.tightened = child.node;
        tree.tightenedLeavePoints = child.leavePoints;
        const size_t first = tree.m_seenReplies.size();
        const int32_t considered = m_generator.m_movesConsidered;
        m_generator.GenerateRepliesAfter(child.node->m_move, TightenWithReply, true, &tree);
        tree.m_repliesAfter[child.node] = {first, tree.m_seenReplies.size(),
                                           m_generator.m_movesConsidered - considered};
        bestPessimistic = std::max(bestPessimistic, child.node->Pessimistic());
    }
}

bool COrvexPlayer::RecordReplyScore(COrvexPlayer* player, const char*, int32_t)
{
    player->m_generator.m_evaluator->RecordSubsetScore(player->m_generator.m_current.m_score);
    return false;
}

// The tables' plans ignore what a move blocks: the opponent's actual replies after each
// unexpanded child, recorded per leave, give the best spread over pairs of leaves, which widens
// the child's bounds; the siblings that keep the leave it names are widened as much.
void COrvexPlayer::SecondLook(CMoveTreeSearch& tree, CSearchNode* leaf)
{
    std::vector<CSearchNode*> children;
    for (CSearchNode* child = leaf->m_firstChild; child; child = child->m_nextSibling)
    {
        if (child->IsLeaf() && child->m_move.IsPlacement() && !child->m_move.m_emptiesRack &&
            !child->m_opponentGoesOut)
            children.push_back(child);
    }
    if (children.empty())
        return;
    const std::string opponent = m_game->GetRack(1 - m_game->GetSeatOnTurn());
    m_generator.PrepareSearch(opponent.c_str(), 1);
    m_generator.m_evaluator->InitSubsets(m_generator.m_rackCounts);
    for (CSearchNode* child : children)
    {
        if (ShouldStop())
            return;
        m_generator.m_evaluator->ClearSubsetScores();
        const auto seen = tree.m_repliesAfter.find(child);
        if (seen == tree.m_repliesAfter.end() || !m_generator.DrawKeepsEveryMove())
            m_generator.GenerateRepliesAfter(child->m_move, RecordReplyScore, true);
        else
        {
            const CMoveTreeSearch::CRepliesAfter& replies = seen->second;
            for (size_t index = replies.m_first; index < replies.m_end; ++index)
            {
                m_generator.m_evaluator->m_currentSubset = tree.m_seenReplies[index].m_leave;
                m_generator.m_evaluator->RecordSubsetScore(tree.m_seenReplies[index].m_score);
            }
            m_generator.StepDrawAsGeneration(replies.m_considered);
        }
        const int turns1 = child->m_repliesExamined ? 1 : 8;
        const int turns2 = child->m_repliesExamined ? 2 : 8;
        int32_t single = 0;
        int32_t amount = 0;
        uint16_t named = 0;
        m_generator.m_evaluator->BestSpreadOverSubsets(0, child->m_move.m_rackSlots & kWholeRack,
                                                       turns1, turns2, &single, &amount, &named);
        child->m_lower -= amount;
        if (named == 0)
            continue;
        for (CSearchNode* sibling : children)
        {
            const uint16_t leave = sibling->m_move.m_rackSlots & kWholeRack;
            if (sibling != child && (leave & named) == named)
                sibling->m_pendingCorrection = std::max(sibling->m_pendingCorrection, amount);
        }
    }
    for (CSearchNode* child : children)
        child->m_lower -= child->m_pendingCorrection;
}
