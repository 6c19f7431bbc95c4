/*
 * Searches a position whose two racks are both read openly, by growing a tree of moves with an
 * optimistic and a pessimistic value for each. SearchMoveTree plays a line down to a leaf,
 * ExpandRoot gives that leaf children, the moves are undone, and the bounds decide where to go
 * next. An expansion first generates the opponent's replies, then the mover's own moves, and
 * bounds each own move by the replies that still fit the board. The steps share the generator's
 * work area, candidate list and current subset, so their order matters.
 */
#include "wordgame/OrvexMoveTreeSearch.h"

#include "plat/PlatClock.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/MoveEntry.h"
#include "wordgame/OrvexSearchSupport.h"
#include "wordgame/RackEvaluator.h"
#include "wordgame/SearchNode.h"
#include "wordgame/SquareMoveMap.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace OrvexMoveTree;

namespace
{
constexpr int32_t kUnbounded = CSearchNode::kUnbounded;
constexpr uint32_t kTreeTimeLimitMs = 10000;
// Value of a move that plays out in the move lists the tables keep.
constexpr float kGoOutBonus = 20.0f;

// A descending list of the ten highest values seen.
void AddToTopTen(int32_t* top, int32_t value)
{
    // Equal values stay ahead of the new one: 7 put into 9, 7, 5 lands third. A value that is not
    // above the tenth leaves the list alone. The last entry therefore serves as the cut-off
    // threshold.
    int32_t place = kListSize;
    while (place > 0 && top[place - 1] < value)
        --place;
    if (place >= kListSize)
        return;
    std::move_backward(top + place, top + kListSize - 1, top + kListSize);
    top[place] = value;
}

} // namespace

int32_t COrvexPlayer::RackPoints(const char* rack) const
{
    return m_rules->GetTilesValue(rack);
}

// The limit itself still counts as in time: with 10000 the answer turns true at 10001 ms.
bool COrvexPlayer::TimeIsUp(uint32_t startMs, uint32_t limitMs) const
{
    return PlatTickCount() - startMs > limitMs;
}

bool COrvexPlayer::CountMove(COrvexPlayer* player, const char*, int32_t)
{
    // The move is only counted. Refusing it keeps it out of the candidate list.
    ++AcceptContext<CMoveTreeSearch>(player).m_legalMoves;
    return false;
}

// The opponent's moves: every score goes to its leave's subset tables; per leave the best and
// the second-best placement are kept apart, every other move competes for the list of ten.
bool COrvexPlayer::KeepOpponentMove(COrvexPlayer* player, const char* word, int32_t start)
{
    player->m_generator.m_evaluator->RecordSubsetScore(player->m_generator.m_current.m_score);
    CMove move = player->m_generator.CurrentMoveRecord(word, start);
    move.m_value = move.m_emptiesRack ? kGoOutBonus : 0.0f;
    CMove displaced;
    bool hasDisplaced = false;
    switch (AcceptContext<CMoveTreeSearch>(player).m_replies.Keep(move, &displaced, &hasDisplaced))
    {
    case CEndgameReplyTables::EKept::Yes:
        // The tables hand back the move that lost its place, and it then competes for the list of
        // ten like a move they never took.
        if (hasDisplaced)
            player->m_generator.InsertMoveRecord(displaced);
        break;
    case CEndgameReplyTables::EKept::No:
        player->m_generator.InsertMoveRecord(move);
        break;
    case CEndgameReplyTables::EKept::SamePlace:
        break;
    }
    // The move has already gone where it belongs, so it is refused here to keep the generator from
    // listing it as well.
    return false;
}

bool COrvexPlayer::KeepOwnMove(COrvexPlayer* player, const char* word, int32_t start)
{
    COrvexMoveGenerator::CCurrentMove& current = player->m_generator.m_current;
    // Every own move is kept with the points left on the rack, so that ExpandRoot can go through
    // them again without a second generation.
    AcceptContext<CMoveTreeSearch>(player).m_ownMoves.push_back(
        {player->m_generator.CurrentMoveRecord(word, start), player->CurrentLeavePoints()});
    player->m_generator.m_evaluator->RecordSubsetScore(current.m_score);
    current.m_evaluation = current.m_wholeRack ? kGoOutBonus : 0.0f;
    // Accepting lets the generator list the move, which is how m_ownList comes to hold the ten
    // best by score, with the bonus for playing out.
    return true;
}

// Fills the tables for the position now on the board. The opponent goes first and the mover last,
// because ExpandRoot goes on using the generator with the mover's rack, counts and list. Returns
// false when a halt came in, and the tables may then be incomplete.
bool COrvexPlayer::BuildCandidateTables(CMoveTreeSearch& tree)
{
    const int32_t mover = m_game->GetSeatOnTurn();
    const std::string own = m_game->GetRack(mover);
    const std::string opponent = m_game->GetRack(1 - mover);
    tree.m_ownPoints = RackPoints(own.c_str());
    tree.m_opponentPoints = RackPoints(opponent.c_str());
    tree.m_replies.Clear();

    m_generator.PrepareSearch(opponent.c_str(), kListSize);
    m_generator.m_candidates = tree.m_opponentList;
    // The subsets are set up before the generation, since the accept callback records a score for
    // each move's leave as it runs.
    m_generator.m_evaluator->InitSubsets(m_generator.m_rackCounts);
    m_generator.GenerateMoves(KeepOpponentMove, nullptr, &tree);
    m_generator.m_evaluator->BuildSubsetTables(0, false);
    tree.m_replyList = CEndgameReplies();
    tree.m_replyList.m_first =
        tree.m_replies.Link(tree.m_opponentList, m_generator.m_candidateCount, m_game.get());
    tree.m_replyList.m_map = &tree.m_replies.m_map;
    if (ShouldStop())
        return false;

    m_generator.PrepareSearch(own.c_str(), kListSize);
    m_generator.m_candidates = tree.m_ownList;
    m_generator.m_evaluator->InitSubsets(m_generator.m_rackCounts);
    tree.m_ownMoves.clear();
    m_generator.GenerateMoves(KeepOwnMove, nullptr, &tree);
    // The number is kept for StepDrawAsGeneration, which must step the draw as far as this
    // generation did.
    tree.m_ownConsidered = m_generator.m_movesConsidered;
    m_generator.m_evaluator->BuildSubsetTables(1, false);
    return !ShouldStop();
}

// Lowers hi and lo to the worst that a fitting reply can do to the move; the caller starts both at
// kUnbounded. Returns true when both fall below their thresholds, with the remaining replies
// unread and hi and lo not final. The evaluator's current subset must already be the move's leave.
bool COrvexPlayer::EvaluateReplies(CEndgameReplies& replies, const char* word, int32_t line,
                                   int32_t start, bool across, int32_t score,
                                   int32_t ownLeavePoints, int32_t hiThreshold, int32_t loThreshold,
                                   int32_t* hi, int32_t* lo)
{
    replies.m_refuting = nullptr;
    replies.m_compatible = false;
    replies.m_goOutSeen = false;
    if (replies.m_map)
        replies.m_map->ResetCache();
    bool compatible = false;
    CMoveEntry* previous = nullptr;
    for (CMoveEntry* reply = replies.m_first; reply; previous = reply, reply = reply->m_next)
    {
        // A pass has an empty word and blocks nothing, so all replies fit it.
        if (word[0] && replies.m_map && replies.m_map->Conflicts(*reply, word, line, start, across))
            continue;
        compatible = true;
        int32_t optimistic;
        int32_t pessimistic;
        replies.m_goOutSeen = replies.m_goOutSeen || reply->m_emptiesRack;
        // A reply that plays out ends the game, so both bounds are the same exact number: a move
        // of 30 answered by 18 with 4 points left on the mover's rack gives 30 - 18 - 8 = 4.
        if (reply->m_emptiesRack)
            optimistic = pessimistic = score - reply->m_score - 2 * ownLeavePoints;
        else
        {
            int32_t a = 0;
            int32_t b = 0;
            const uint16_t leave = reply->m_rackSlots & kWholeRack;
            const bool keepsLetter =
                replies.m_letter != 0 && (leave & ~replies.m_withoutLetter & kWholeRack) != 0;
            // The spread of the two leaves lies between v - b and v + a. With 30 for the move, 18
            // for the reply, v = 3, a = 5 and b = 2, the bounds are 20 and 13.
            const int32_t v =
                keepsLetter
                    ? m_generator.m_evaluator->SpreadWithOutBonus(leave, replies.m_letter, &a, &b)
                    : m_generator.m_evaluator->SpreadAgainstCurrent(leave, &a, &b);
            optimistic = score - reply->m_score + v + a;
            pessimistic = score - reply->m_score + v - b;
        }
        if (optimistic < *hi)
        {
            *hi = optimistic;
            replies.m_refuting = reply;
        }
        if (pessimistic < *lo)
        {
            *lo = pessimistic;
            if (!replies.m_refuting)
                replies.m_refuting = reply;
        }
        // Both bounds must be below their thresholds. A move with a poor pessimistic value but a
        // good optimistic one may still turn out best and stays in.
        if (*hi < hiThreshold && *lo < loThreshold)
        {
            // The reply that cut this move off is tried first on the next one.
            if (previous)
            {
                // The previous entry is the true neighbour in the list even if it was skipped as
                // conflicting, because the loop's step also runs on continue. A reply that is
                // already first has none and needs no move.
                previous->m_next = reply->m_next;
                reply->m_next = replies.m_first;
                replies.m_first = reply;
            }
            return true;
        }
    }
    replies.m_compatible = compatible;
    if (!compatible)
    {
        // No reply fits, so nothing has lowered hi and lo from kUnbounded; the spread of the
        // mover's leave alone sets them.
        int32_t a = 0;
        int32_t b = 0;
        const int32_t v = m_generator.m_evaluator->CurrentSubsetSpread(&a, &b);
        *hi = score + v + a;
        *lo = score + v - b;
    }
    return false;
}

// The bounding accept callback of an expansion: a move that plays out is kept aside (its value
// is exact), any other is bounded by the replies and becomes a child unless it is cut off.
bool COrvexPlayer::EvaluateAndAddChild(COrvexPlayer* player, const char* word, int32_t start)
{
    player->AddOwnMove(AcceptContext<CMoveTreeSearch>(player),
                       player->m_generator.CurrentMoveRecord(word, start),
                       player->CurrentLeavePoints());
    return false;
}

// The evaluator's current subset holds the move's leave.
void COrvexPlayer::AddOwnMove(CMoveTreeSearch& tree, const CMove& move, int32_t leavePoints)
{
    if (move.m_emptiesRack)
    {
        // One move that plays out is enough, as they all leave the opponent the same tiles: the
        // highest score wins, and the first found wins a tie.
        if (!tree.hasGoOut || move.m_score > tree.goOut.m_score)
        {
            tree.goOut = move;
            tree.hasGoOut = true;
        }
        return;
    }
    // A move of the first round comes again when every move is generated.
    for (const CSearchNode* child = tree.m_leaf->m_firstChild; child; child = child->m_nextSibling)
    {
        if (child->m_move.IsSameMove(move))
            return;
    }
    AddBoundedChild(tree, move, leavePoints);
}

// Bounds the move and hangs it under the leaf, unless ten children already beat it on both bounds.
// A pass that ends the game skips the replies and cannot be cut off.
void COrvexPlayer::AddBoundedChild(CMoveTreeSearch& tree, const CMove& move, int32_t leavePoints)
{
    const int32_t score = move.m_score;
    int32_t hi = kUnbounded;
    int32_t lo = kUnbounded;
    // A pass that completes the run of scoreless turns ends the game: each side loses what its
    // own rack holds.
    const bool endsGame = !move.IsPlacement() && PassEndsGame();
    if (endsGame)
        hi = lo = tree.m_opponentPoints - tree.m_ownPoints;
    else if (EvaluateReplies(tree.m_replyList, move.m_word, move.m_line, move.m_start,
                             move.m_across != 0, score, leavePoints, tree.hiTop[kListSize - 1],
                             tree.loTop[kListSize - 1], &hi, &lo))
        return;
    if (!move.IsPlacement())
    {
        // A pass is worth no more than a game ended by passes: with 12 points on the own rack and
        // 5 on the opponent's, the cap is -7. For a pass that does end the game this changes
        // nothing.
        const int32_t cap = tree.m_opponentPoints - tree.m_ownPoints;
        hi = std::min(hi, cap);
        lo = std::min(lo, cap);
    }
    // The lists are updated only after the cut-off test, so a move is not measured against itself.
    AddToTopTen(tree.hiTop, hi);
    AddToTopTen(tree.loTop, lo);
    // The node holds what is still to come as the opponent sees it, so the bounds change places:
    // score 30 with hi 25 and lo 12 gives 5 and 18.
    CSearchNode* child = CSearchNode::New(move, score - hi, score - lo);
    if (!child)
    {
        tree.outOfNodes = true;
        return;
    }
    child->m_leavePoints = leavePoints;
    child->m_endsGame = endsGame;
    tree.m_leaf->AddChild(child);
}

// Gives children to any leaf, not just the root. The game must stand at the position after the
// leaf's move, with the side to expand on turn.
void COrvexPlayer::ExpandRoot(CMoveTreeSearch& tree, CSearchNode* leaf)
{
    tree.m_leaf = leaf;
    // A halt ends the search after this expansion, whose bounds then no longer matter: it is
    // heeded between the move generations, so that the turn ends promptly.
    if (!BuildCandidateTables(tree))
        return;
    const int32_t ownCount = m_generator.m_candidateCount;
    if (ownCount == 0)
    {
        // With no placement the pass is the only child. If the game is over its value is exact;
        // otherwise the leaf's own bounds are negated and swapped for the other side, 5 to 18
        // becoming -18 to -5.
        const bool exact = m_game->HasEmptyRack() || PassEndsGame();
        CSearchNode* child =
            exact ? CSearchNode::New(CMove(""), tree.m_ownPoints - tree.m_opponentPoints,
                                     tree.m_ownPoints - tree.m_opponentPoints)
                  : CSearchNode::New(CMove(""), -leaf->m_upper, -leaf->m_lower);
        if (!child)
        {
            tree.outOfNodes = true;
            return;
        }
        child->m_endsGame = exact;
        child->m_repliesExamined = 1;
        leaf->AddChild(child);
        return;
    }
    // Starting from -kUnbounded means that nothing can fall below a threshold until ten children
    // have been bounded.
    std::fill(std::begin(tree.hiTop), std::end(tree.hiTop), -kUnbounded);
    std::fill(std::begin(tree.loTop), std::end(tree.loTop), -kUnbounded);
    tree.hasGoOut = false;
    // The best ten first, so that the thresholds cut the rest off early.
    CMove first[kListSize];
    // The ten are read from a copy because m_ownList is also the generator's live candidate list.
    std::copy(tree.m_ownList, tree.m_ownList + ownCount, first);
    m_generator.SetAcceptMove(EvaluateAndAddChild, &tree);
    for (int32_t index = 0; index < ownCount; ++index)
    {
        // RecordMove is given only the word and its start, so the line and direction must be put
        // into the current move first.
        m_generator.m_current.m_across = first[index].m_across;
        m_generator.m_current.m_line = first[index].m_line;
        m_generator.RecordMove(first[index].m_word, first[index].m_start);
    }
    // Fewer than ten listed moves means that the list already held them all, and the first round
    // has covered them.
    if (ownCount == kListSize && !ShouldStop())
    {
        // A draw that drops moves may keep others the second time, so only a real generation will
        // do. Otherwise the kept moves stand in for it.
        if (!m_generator.DrawKeepsEveryMove())
            m_generator.GenerateMoves(EvaluateAndAddChild, nullptr, &tree);
        else
        {
            for (const CMoveTreeSearch::COwnMove& own : tree.m_ownMoves)
            {
                // No scoring runs here to set the current subset, yet the reply bounds are read
                // against it, so it is set by hand from the tiles the move keeps.
                m_generator.m_evaluator->m_currentSubset = own.m_move.m_rackSlots;
                AddOwnMove(tree, own.m_move, own.m_leavePoints);
            }
            m_generator.StepDrawAsGeneration(tree.m_ownConsidered);
        }
    }
    if (tree.hasGoOut)
    {
        // Playing out gains twice the opponent's tiles, and both bounds are equal: with 7 points
        // on that rack the node holds -14, so a play of 20 is worth 34.
        CSearchNode* child =
            CSearchNode::New(tree.goOut, -2 * tree.m_opponentPoints, -2 * tree.m_opponentPoints);
        if (!child)
        {
            tree.outOfNodes = true;
            return;
        }
        leaf->AddChild(child);
    }
    // A pass keeps the whole rack, so the full subset and all the rack's points are its leave.
    m_generator.m_evaluator->m_currentSubset =
        static_cast<uint16_t>(m_generator.m_evaluator->m_fullSubset);
    AddBoundedChild(tree, CMove(""), tree.m_ownPoints);
    TightenChildren(tree, leaf);
    SecondLook(tree, leaf);
}

// From where the last expansion chose, the best unsettled child at every level down to a leaf.
CSearchNode* COrvexPlayer::ChooseNextExpansion(CSearchNode* root, CSearchNode* from)
{
    // The given node is kept unless it is the root or settled. In that case the root's unsettled
    // child with the highest optimistic value takes over, and null means that none is left to
    // search.
    CSearchNode* node = from;
    if (node == root || node->IsSettled())
    {
        node = nullptr;
        for (CSearchNode* child = root->m_firstChild; child; child = child->m_nextSibling)
        {
            if (!child->IsSettled() && !child->EndsGame() &&
                (!node || child->Optimistic() > node->Optimistic()))
                node = child;
        }
    }
    return node;
}

// When bounded, the search only settles whether targetSpread can be beaten; otherwise it looks for
// the best move itself. The answer is left in the caller's candidate list, and m_treeDecided tells
// whether the bounds settled the matter or a limit or halt ended it.
void COrvexPlayer::SearchMoveTree(bool bounded, int32_t targetSpread)
{
    const uint32_t startMs = PlatTickCount();
    // The answer goes to the list the caller gave; the search fills lists of its own meanwhile.
    CMove* const answerList = m_generator.m_candidates;
    const int32_t answerCapacity = m_generator.m_candidateCapacity;
    const std::string rack = m_game->GetRack(m_game->GetSeatOnTurn());
    m_stats.m_treeExpansions = 0;
    m_stats.m_treeNodes = 0;
    m_stats.m_treeDecided = false;

    auto tree = std::make_unique<CMoveTreeSearch>(m_generator);
    // This generation only counts the placements. Without one there is nothing to build a tree on,
    // and the static search answers.
    m_generator.PrepareSearch(rack.c_str(), 1);
    m_generator.EvaluatePassAndExchange();
    m_generator.GenerateMoves(CountMove, nullptr, tree.get());
    if (tree->m_legalMoves == 0)
    {
        m_generator.m_candidates = answerList;
        m_generator.PrepareSearch(rack.c_str(), answerCapacity);
        m_generator.FindStaticBestMove();
        return;
    }

    CMove rootMove("ROOT");
    rootMove.m_rackSlots = kWholeRack;
    CSearchNode* root = CSearchNode::New(rootMove, -kUnbounded, kUnbounded);
    root->m_repliesExamined = 1;
    CPositionGuard guard(*m_game);
    CSearchNode* expandFrom = root;
    CSearchNode* previousStart = nullptr;
    CSearchNode* best = nullptr;
    CSearchNode* alt = nullptr;
    bool takeAlt = false;
    std::vector<CUndoRecord> line;
    for (;;)
    {
        // Down the best line to a leaf, playing each move on the copy.
        CSearchNode* node = expandFrom;
        line.clear();
        auto play = [&](const CSearchNode* step)
        {
            // DoMove takes a pointer it may write through, so a copy is played and the node's move
            // stays as it was.
            CMove played = step->m_move;
            line.emplace_back();
            m_game->DoMove(&played, &line.back());
        };
        if (node != root)
            play(node);
        while (!node->IsLeaf())
        {
            CSearchNode* next = nullptr;
            for (CSearchNode* child = node->m_firstChild; child; child = child->m_nextSibling)
            {
                if (!child->IsSettled() && (!next || child->Optimistic() > next->Optimistic()))
                    next = child;
            }
            // With all children settled the walk stops above a leaf, and this round expands
            // nothing.
            if (!next)
                break;
            node = next;
            play(node);
        }
        CSearchNode* expandedFrom = nullptr;
        if (node->IsLeaf() && !node->EndsGame())
        {
            ExpandRoot(*tree, node);
            expandedFrom = node;
        }
        // The moves are taken back last first, since each undo record fits only the position right
        // after its own move.
        for (auto undo = line.rbegin(); undo != line.rend(); ++undo)
            m_game->UndoPlacement(*undo);
        root->BackUp();
        // Rounds that expand nothing count as well, so the limit on expansions also ends a search
        // that has stopped growing.
        ++m_stats.m_treeExpansions;
        m_stats.m_treeNodes += expandedFrom ? expandedFrom->CountChildren() : 0;

        best = root->BestChild();
        CSearchNode* second = root->SecondBestChild(best);
        alt = root->BestPessimisticChild();
        previousStart = expandFrom;
        // The root has no children if a halt cut its first expansion short; the pass is then
        // inserted below.
        if (!best)
            break;
        if (ShouldStop() || tree->outOfNodes)
        {
            takeAlt = true;
            break;
        }
        const bool capped =
            m_limits.m_treeExpansions > 0 && m_stats.m_treeExpansions >= m_limits.m_treeExpansions;
        if (capped || TimeIsUp(startMs, kTreeTimeLimitMs))
        {
            // When only the time is up, a best pessimistic child that was never expanded is still
            // searched before it may be the answer, so the search can run past the limit. A
            // reached expansion limit allows no such extra round.
            if (alt->IsLeaf() && !alt->EndsGame() && !capped)
            {
                expandFrom = alt;
                continue;
            }
            takeAlt = true;
            break;
        }
        if (bounded)
        {
            // With a target of 10, a child sure of 11 proves it beaten, and a best optimistic
            // value of 9 proves it out of reach. Both ways the child with the best pessimistic
            // value answers.
            if (alt->Pessimistic() > targetSpread || best->Optimistic() < targetSpread)
            {
                m_stats.m_treeDecided = true;
                takeAlt = true;
                break;
            }
        }
        else
        {
            if (!second)
            {
                m_stats.m_treeDecided = true;
                break;
            }
            if (best->Pessimistic() >= second->Optimistic())
            {
                // The value of the best move rests on the bounds of the reply that refutes it,
                // which come from the tables alone until that reply is searched too.
                const CSearchNode* refutation = best->EndsGame() ? nullptr : best->BestChild();
                // Asking that this round expanded something keeps the loop from choosing the same
                // line again when nothing there can grow.
                if (expandedFrom && refutation && refutation->IsLeaf() && !refutation->EndsGame() &&
                    !refutation->IsSettled())
                {
                    expandFrom = best;
                    continue;
                }
                if (!best->IsLeaf() || best->EndsGame())
                {
                    // The bounds of a move never expanded come from tables made on the board
                    // before it, blind to what it sets up or blocks: every root move is searched
                    // once before the choice is final.
                    expandFrom = root->BestUnexpandedChild();
                    if (expandFrom)
                        continue;
                    m_stats.m_treeDecided = true;
                    break;
                }
                // The leading move is itself still a leaf with bounds from the tables, so it is
                // expanded before it can win.
                expandFrom = best;
                continue;
            }
        }
        // If the best child leads on both values and was just searched, the second gets its turn:
        // lowering its optimistic value can end the contest just as raising the best one's
        // pessimistic value can.
        expandFrom = best == alt && previousStart == best && second ? second : best;
        expandFrom = ChooseNextExpansion(root, expandFrom);
        if (!expandFrom)
        {
            // Every child is settled: the best one is known exactly.
            m_stats.m_treeDecided = true;
            break;
        }
    }
    guard.Restore();

    m_generator.m_candidates = answerList;
    m_generator.m_candidateCapacity = answerCapacity;
    m_generator.m_candidateCount = 0;
    // The chosen move first, then every other root move, each valued pessimistically.
    struct CInsertion
    {
        COrvexPlayer* m_player;
        const CSearchNode* m_chosen;
    };
    auto insert = [](CSearchNode* child, void* argument)
    {
        const auto* insertion = static_cast<CInsertion*>(argument);
        if (child == insertion->m_chosen)
            return;
        CMove move = child->m_move;
        // The listed total is then the score less the upper bound: a move of 30 with an upper
        // bound of 18 is ranked at 12, the least it is known to bring.
        move.m_value = static_cast<float>(-child->m_upper);
        insertion->m_player->m_generator.InsertMoveRecord(move);
    };
    CSearchNode* chosen = takeAlt ? alt : best;
    // A halt before the root had a child: the pass, always legal, answers.
    if (!root->m_firstChild)
        m_generator.InsertMoveRecord(CMove(""));
    // Nothing is skipped on this first call; the second names the chosen move so that it is not
    // listed twice.
    CInsertion first{this, nullptr};
    if (chosen)
        insert(chosen, &first);
    CInsertion rest{this, chosen};
    root->ForEachChild(insert, &rest);
    // The generator is made ready for the original rack again, and the count is carried across
    // that call so that the filled list still counts.
    const int32_t filled = m_generator.m_candidateCount;
    m_generator.PrepareSearch(rack.c_str(), answerCapacity);
    m_generator.m_candidateCount = filled;
    // The inspector sees the tree just before it is deleted, so it must not keep pointers into it.
    if (m_treeInspector)
        m_treeInspector(*root, m_treeInspectorContext);
    CSearchNode::DeleteTree(root);
}

// Finds out by playing a pass on the game and taking it back, which leaves the position as it was.
// A pass that is not applied needs no undo and counts as not ending the game.
bool COrvexPlayer::PassEndsGame()
{
    CMove pass("");
    CUndoRecord undo;
    if (m_game->DoMove(&pass, &undo) != MOVE_APPLIED)
        return false;
    const bool over = m_game->IsGameOver();
    m_game->UndoPlacement(undo);
    return over;
}

// Adds up the tiles the move being recorded leaves on the rack. It reads the generator's counts,
// so it holds only while that move is current: two tiles of a 3-point letter with one used leave 3
// points.
int32_t COrvexPlayer::CurrentLeavePoints() const
{
    int32_t points = 0;
    for (int32_t code = 0; code < kTileCodes; ++code)
    {
        if (m_generator.m_rackCounts[code] > m_generator.m_usedCounts[code])
            points += (m_generator.m_rackCounts[code] - m_generator.m_usedCounts[code]) *
                      m_rules->m_letterValue[code];
    }
    return points;
}
