/*
 * Finds where a finished search tree departs from exact play. The tree is first copied into nodes
 * that own their children; the walk then starts at the chosen root move, replays the growing line
 * from the original position and solves the result, going one level deeper for as long as the
 * exact value lies outside the node's bounds. Values and bounds are those of the side to move
 * after the line, so a parent sees a child as the move's score minus the child's value.
 */
#include "tests/wordgame/EndgameTreeExplainer.h"

#include "tests/wordgame/ExactEndgameSolver.h"
#include "wordgame/GameState.h"
#include "wordgame/SearchNode.h"

#include <cstdio>
#include <string>

namespace
{
void CopyNode(const CSearchNode& node, CSearchTreeCopy* copy)
{
    copy->m_move = node.m_move;
    copy->m_lower = node.m_lower;
    copy->m_upper = node.m_upper;
    for (const CSearchNode* child = node.m_firstChild; child; child = child->m_nextSibling)
    {
        // The reference to the new child stays valid during the recursion, which adds only to that
        // child's own list and not to this one.
        copy->m_children.emplace_back();
        CopyNode(*child, &copy->m_children.back());
    }
}

int32_t Score(const CSearchTreeCopy& node)
{
    return node.m_move.m_score;
}

// The exact value of the position after the line for the side to move there.
class CLineSolver
{
public:
    CLineSolver(const CGameState& game, const CGameRules* rules, uint64_t budget)
        : m_game(game), m_rules(rules), m_budget(budget)
    {
    }

    // Replays the line on a copy of the game, so one solver serves every line. Returns false if
    // the exact solver runs out of budget; best is left untouched when the game is already over.
    bool Solve(const std::vector<CMove>& line, int32_t* value, CMove* best = nullptr) const
    {
        CGameState after = m_game;
        for (const CMove& move : line)
        {
            CMove played = move;
            after.DoMove(&played, nullptr);
        }
        if (after.IsGameOver())
        {
            // With no moves left, the value is just the difference of the two end-of-game rack
            // adjustments, seen from the seat on turn.
            const int32_t mover = after.GetSeatOnTurn();
            *value = after.GetEndRackAdjustment(mover) - after.GetEndRackAdjustment(1 - mover);
            return true;
        }
        CExactEndgameSolver solver(after, m_rules);
        return solver.Solve(m_budget, value, best);
    }

private:
    const CGameState& m_game;
    const CGameRules* m_rules;
    uint64_t m_budget;
};

std::string LineText(const std::vector<CMove>& line)
{
    std::string text;
    for (const CMove& move : line)
    {
        char word[kMoveTextSize];
        text += std::string(text.empty() ? "" : " ") + FormatMove(word, move, false);
    }
    return text;
}
} // namespace

// Resets the copy before filling it, so a repeated call replaces the earlier tree instead of
// adding to it.
void CopySearchTree(const CSearchNode& root, void* context)
{
    auto* copy = static_cast<CSearchTreeCopy*>(context);
    *copy = CSearchTreeCopy();
    CopyNode(root, copy);
}

void ExplainTreeValue(const CSearchTreeCopy& root, const CMove& chosen, const CGameState& game,
                      const CGameRules* rules, uint64_t budget)
{
    const CLineSolver solver(game, rules, budget);
    const CSearchTreeCopy* node = nullptr;
    for (const CSearchTreeCopy& child : root.m_children)
    {
        if (child.m_move.IsSameMove(chosen))
            node = &child;
    }
    if (!node)
    {
        std::printf("    the chosen move is not in the tree\n");
        return;
    }
    std::vector<CMove> line{node->m_move};
    for (;;)
    {
        int32_t exact = 0;
        const bool solved = solver.Solve(line, &exact);
        std::printf("    after %s: bounds [%d, %d], exact %d, %s\n", LineText(line).c_str(),
                    node->m_lower, node->m_upper, exact,
                    node->m_children.empty() ? "a leaf" : "expanded");
        // Without a solution, the exact figure just printed is not a result, and there is nothing
        // to steer the walk by.
        if (!solved)
        {
            std::printf("    unsolved within the budget\n");
            return;
        }
        if (node->m_lower <= exact && exact <= node->m_upper)
        {
            std::printf("    the bounds hold the exact value: the search stopped once its choice "
                        "was proven\n");
            return;
        }
        if (node->m_children.empty())
        {
            std::printf("    the leaf's bounds (the tables' estimate) miss the exact value\n");
            return;
        }
        const CSearchTreeCopy* next = nullptr;
        if (exact > node->m_upper)
        {
            // A move here is worth more than every child's optimistic value says: the exact
            // best one is under-bounded, or missing.
            for (const CSearchTreeCopy& child : node->m_children)
            {
                line.push_back(child.m_move);
                int32_t after = 0;
                // Looks for the child that really achieves the value: if the position is worth 30,
                // a move scoring 40 fits when the reply position is worth 10. After the first
                // match no more positions are solved, but the push and pop stay paired.
                if (!next && solver.Solve(line, &after) && Score(child) - after == exact)
                    next = &child;
                line.pop_back();
            }
            if (!next)
            {
                CMove best;
                solver.Solve(line, &exact, &best);
                char word[kMoveTextSize];
                std::printf("    the exact best move %s is not in the tree: the bounds of the "
                            "moves kept cut it off\n",
                            FormatMove(word, best, false));
                return;
            }
        }
        else
        {
            // Some child's pessimistic value is more than the position is worth.
            for (const CSearchTreeCopy& child : node->m_children)
            {
                // Picks the child that claims most. Suppose the position is worth 10 and a child
                // scores 25 with upper bound 10, claiming 15. The reply position must be worth at
                // least 25 - 10 = 15, above that bound, so the mismatch carries on into this
                // child.
                if (!next || Score(child) - child.m_upper > Score(*next) - next->m_upper)
                    next = &child;
            }
        }
        // The node and the end of the line must move together, since the next pass compares the
        // bounds of one with the exact value of the other.
        node = next;
        line.push_back(node->m_move);
    }
}
