/*
 * Computes an endgame's exact value by negamax alpha-beta search: a move is worth its score minus
 * the value of the position it leaves to the other seat. The generator's private game is the one
 * board in use; Search plays a move on it, recurses and takes the move back, so Solve, ValueOfMove
 * and LegalMoves all start from the position given to the constructor. Bounds found on the way are
 * kept in m_known under PositionKey and stay for later calls. The node count also runs on, and
 * running past the budget sets m_aborted, which unwinds the whole search.
 */
#include "tests/wordgame/ExactEndgameSolver.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Hash64.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/TileCounts.h"

#include <algorithm>
#include <cstring>
#include <limits>

// The computer player's move generator, which the move-generation checks hold against a brute
// force: every move it finds goes into a list instead of the candidate list.
class CMoveCollector : public COrvexPlayer
{
public:
    CMoveCollector() : COrvexPlayer(0) { SetStrength(false, 1024, -1, false, false, false); }

    // The list lives on this stack frame, so m_sink is set just for the generation and cleared
    // again before the list is returned.
    std::vector<CMove> Collect()
    {
        CGameState& game = *GetPrivateGame();
        std::vector<CMove> moves;
        m_sink = &moves;
        ApplyRating();
        Generator().PrepareSearch(game.GetRack(game.GetSeatOnTurn()), 1);
        Generator().GenerateMoves(Keep, nullptr);
        m_sink = nullptr;
        return moves;
    }

private:
    static bool Keep(COrvexPlayer* player, const char* word, int32_t start)
    {
        auto* self = static_cast<CMoveCollector*>(player);
        self->m_sink->push_back(player->Generator().CurrentMoveRecord(word, start));
        return false;
    }

    std::vector<CMove>* m_sink = nullptr;
};

namespace
{
constexpr int32_t kInfinity = 1000000;
constexpr int32_t kSeats = 2;

uint32_t MoveKey(const CMove& move)
{
    // The buffer is zeroed and has a fixed size, so equal moves hash equal bytes. Search uses the
    // 32-bit key just to order moves, so two moves sharing a key can cost time but cannot change a
    // value.
    char text[kMoveWordSize + 3] = {};
    std::memcpy(text, move.m_word, kMoveWordSize);
    text[kMoveWordSize] = move.m_line;
    text[kMoveWordSize + 1] = move.m_start;
    text[kMoveWordSize + 2] = static_cast<char>(move.m_across);
    return static_cast<uint32_t>(Hash64(text, sizeof text, 7));
}

std::string SortedRack(const char* rack)
{
    TileCounts counts{};
    CountLetters(counts, rack);
    char text[32];
    LettersToString(counts, text, sizeof text);
    return text;
}
} // namespace

CExactEndgameSolver::CExactEndgameSolver(const CGameState& game, const CGameRules* rules)
    : m_generator(std::make_unique<CMoveCollector>())
{
    m_generator->SetGameState(game, rules, game.GetSeatOnTurn());
    m_game = m_generator->GetPrivateGame();
}

CExactEndgameSolver::~CExactEndgameSolver() = default;

std::vector<CMove> CExactEndgameSolver::LegalMoves()
{
    return m_generator->Collect();
}

int32_t CExactEndgameSolver::ScorelessRun() const
{
    int32_t run = 0;
    // Counts back from the latest move to the nearest one with a positive score: scores 12, 0, 0
    // give 2. Stopping at 8 keeps the result small enough for the single byte it takes in
    // PositionKey.
    for (int32_t index = m_game->GetMoveCount() - 1; index >= 0 && run < 8; --index, ++run)
    {
        if (m_game->GetMove(index)->m_score > 0)
            break;
    }
    return run;
}

uint64_t CExactEndgameSolver::PositionKey() const
{
    std::string text;
    const int32_t size = m_game->GetBoardSize();
    for (int32_t row = 0; row < size; ++row)
    {
        for (int32_t column = 0; column < size; ++column)
        {
            const uint8_t letter = m_game->GetLetter(row, column);
            // A blank is written 32 lower than its letter, so 'a' (97) becomes 'A' (65). The same
            // word made with a real tile and with a blank therefore gives different keys, while an
            // empty square stays 0.
            text.push_back(
                static_cast<char>(letter && m_game->IsBlank(row, column) ? letter - 32 : letter));
        }
    }
    const int32_t mover = m_game->GetSeatOnTurn();
    // The mover's rack comes first and the seat number is left out, which fits values that are
    // relative to the side to move. Sorting makes the order of tiles within a rack irrelevant.
    for (int32_t seat = 0; seat < kSeats; ++seat)
        text += SortedRack(m_game->GetRack((mover + seat) % kSeats)) + "|";
    // The same board and racks can be nearer to a scoreless end, so the run has to be part of the
    // key.
    text.push_back(static_cast<char>(ScorelessRun()));
    return Hash64(text.data(), text.size(), 1);
}

int32_t CExactEndgameSolver::Search(int32_t alpha, int32_t beta, CMove* best)
{
    if (++m_nodes > m_budget)
    {
        m_aborted = true;
        return 0;
    }
    const int32_t mover = m_game->GetSeatOnTurn();
    if (m_game->IsGameOver())
        return m_game->GetEndRackAdjustment(mover) - m_game->GetEndRackAdjustment(1 - mover);

    const uint64_t key = PositionKey();
    uint32_t knownBest = 0;
    // A caller that asks for the best move skips the stored bounds, because they could answer with
    // a value and no move.
    if (const auto known = m_known.find(key); known != m_known.end() && !best)
    {
        const CBounds& bounds = known->second;
        if (bounds.m_lower == bounds.m_upper || bounds.m_lower >= beta)
            return bounds.m_lower;
        if (bounds.m_upper <= alpha)
            return bounds.m_upper;
        alpha = std::max(alpha, bounds.m_lower);
        beta = std::min(beta, bounds.m_upper);
        knownBest = bounds.m_bestMove;
    }

    std::vector<CMove> moves = m_generator->Collect();
    moves.emplace_back("");
    // Playing out first, then by score: the cut-offs come early.
    std::stable_sort(moves.begin(), moves.end(),
                     [&](const CMove& a, const CMove& b)
                     {
                         // The best move of an earlier visit goes first, since a strong first move
                         // narrows the window for the rest. A key of 0 means that none is known.
                         const bool aFirst = knownBest != 0 && MoveKey(a) == knownBest;
                         const bool bFirst = knownBest != 0 && MoveKey(b) == knownBest;
                         if (aFirst != bFirst)
                             return aFirst;
                         if (a.m_emptiesRack != b.m_emptiesRack)
                             return a.m_emptiesRack > b.m_emptiesRack;
                         return a.m_score > b.m_score;
                     });

    // Taken after the stored bounds have narrowed the window, because the result below is classed
    // against the window really searched.
    const int32_t originalAlpha = alpha;
    int32_t value = -kInfinity;
    const CMove* chosen = nullptr;
    for (const CMove& move : moves)
    {
        CMove played = move;
        CUndoRecord undo;
        if (m_game->DoMove(&played, &undo) != MOVE_APPLIED)
            continue;
        const int32_t score = played.m_score;
        // The first move gets the whole window; the others are first shown to be no better.
        int32_t result;
        // The window is negated and shifted by the score. With alpha 5, beta 30 and score 20, the
        // reply is searched in (-10, 15); a reply worth 8 makes this move worth 12.
        if (!chosen)
            result = score - Search(score - beta, score - alpha, nullptr);
        else
        {
            // A window one point wide just asks whether the move beats alpha. If it does and stays
            // below beta, the second search finds its value, starting from the bound already
            // proved.
            result = score - Search(score - alpha - 1, score - alpha, nullptr);
            if (!m_aborted && result > alpha && result < beta)
                result = score - Search(score - beta, score - result, nullptr);
        }
        // The move is taken back before the abort is looked at, so an abandoned search still
        // leaves the game as it was.
        m_game->UndoPlacement(undo);
        if (m_aborted)
            return 0;
        if (result > value)
        {
            value = result;
            chosen = &move;
        }
        alpha = std::max(alpha, value);
        if (alpha >= beta)
            break;
    }
    if (best && chosen)
        *best = *chosen;

    CBounds& bounds = m_known.try_emplace(key, CBounds{-kInfinity, kInfinity, 0}).first->second;
    // A value at or below the starting alpha is an upper bound, one at or above beta a lower
    // bound, and one in between is exact.
    if (value <= originalAlpha)
        bounds.m_upper = std::min(bounds.m_upper, value);
    else if (value >= beta)
        bounds.m_lower = std::max(bounds.m_lower, value);
    else
        bounds.m_lower = bounds.m_upper = value;
    if (chosen)
        bounds.m_bestMove = MoveKey(*chosen);
    return value;
}

bool CExactEndgameSolver::Solve(uint64_t nodeBudget, int32_t* value, CMove* best)
{
    // The node count is never reset, so the limit is set relative to it. After an abort the
    // function returns false, and neither *value nor *best holds a result.
    m_budget = m_nodes + nodeBudget;
    m_aborted = false;
    CMove chosen;
    *value = Search(-kInfinity, kInfinity, &chosen);
    if (best)
        *best = chosen;
    return !m_aborted;
}

// With score 30 and floor 10 the reply is searched with beta 21. A reply worth 21 or more stops
// there and puts the move at 9 or less, which is floor - 1. The default floor would push beta past
// kInfinity, so it is capped.
bool CExactEndgameSolver::ValueOfMove(const CMove& move, uint64_t nodeBudget, int32_t* value,
                                      int32_t floor)
{
    m_budget = m_nodes + nodeBudget;
    m_aborted = false;
    CMove played = move;
    CUndoRecord undo;
    if (m_game->DoMove(&played, &undo) != MOVE_APPLIED)
        return false;
    // The rest is worth more than score - floor exactly when the move is worth less than floor.
    *value = played.m_score -
             Search(-kInfinity, std::min(kInfinity, played.m_score - floor + 1), nullptr);
    m_game->UndoPlacement(undo);
    return !m_aborted;
}
