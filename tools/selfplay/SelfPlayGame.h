#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CGameRules;
class CGameState;

// One game of two computer players, played move by move without the referee's threads: the
// deal and every draw come from the seed, so a seed replays the same game.
struct CSelfPlayGame
{
    int32_t m_scores[2] = {};
    int32_t m_bingos[2] = {};
    int32_t m_moveCount = 0;
    // Each record in long form, one a line.
    std::vector<std::string> m_moves;
    // Empty unless a move was refused or the game did not end.
    std::string m_error;
};

// Rack tables by seat in place of the installed one (an empty text keeps the installed table),
// so that two tables can meet in one process.
struct CSelfPlayTables
{
    std::string m_text[2];
};

// Called before every move with the position and the seat on turn.
using SelfPlayObserver = std::function<void(const CGameState& game, int32_t seat)>;

// With null rules the game makes its own standard rules.
bool PlaySelfPlayGame(const int32_t ratings[2], uint32_t seed, CSelfPlayGame* result,
                      const SelfPlayObserver& observe = {}, CGameRules* rules = nullptr,
                      const CSelfPlayTables* tables = nullptr);

// The outcome of paired games: each deal is played twice with the seats swapped.
struct CMatchResult
{
    int32_t m_games = 0;
    double m_wins[2] = {};
    double m_meanSpread = 0;
    double m_spreadError = 0;
    double m_meanScore[2] = {};
    double m_bingosPerGame[2] = {};
    std::string m_error;
};

// Games with seeds seed, seed + 1, ... each played twice; the first player is rated
// ratings[0] in both games of a pair (and plays tables->m_text[0] when tables are given). jobs
// threads play at once; the result does not depend on them.
bool PlayMatch(const int32_t ratings[2], int32_t games, uint32_t seed, int32_t jobs,
               CMatchResult* result, const CSelfPlayTables* tables = nullptr);
