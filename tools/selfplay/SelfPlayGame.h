#pragma once

#include "wordgame/OrvexPlayer.h"

#include <cstdint>
#include <functional>
#include <optional>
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
    int32_t m_turns[2] = {};
    int32_t m_passesAndExchanges[2] = {};
    int32_t m_moveCount = 0;
    // Each record in long form, one a line.
    std::vector<std::string> m_moves;
    // Empty unless a move was refused or the game did not end.
    std::string m_error;
};

// What one seat plays with in place of the defaults, so that two settings can meet in one
// process.
struct CSelfPlaySeat
{
    // Unset, the player keeps the default search limits.
    std::optional<COrvexSearchLimits> m_limits;
    // A rack table in the installed form; empty keeps the installed table.
    std::string m_rackTable;
};

// Called before every move with the position and the seat on turn.
using SelfPlayObserver = std::function<void(const CGameState& game, int32_t seat)>;

// With null rules the game makes its own standard rules; with null seats the players keep the
// defaults, else seats[seat] is the seat's.
bool PlaySelfPlayGame(const int32_t ratings[2], uint32_t seed, CSelfPlayGame* result,
                      const SelfPlayObserver& observe = {}, CGameRules* rules = nullptr,
                      const CSelfPlaySeat* seats = nullptr);

// The outcome of paired games: each deal is played twice with the seats swapped.
struct CMatchResult
{
    int32_t m_games = 0;
    double m_wins[2] = {};
    double m_meanSpread = 0;
    double m_spreadError = 0;
    double m_meanScore[2] = {};
    double m_bingosPerGame[2] = {};
    // The share of each player's turns that passed or exchanged.
    double m_passExchangeShare[2] = {};
    std::string m_error;
};

// Games with seeds seed, seed + 1, ... each played twice; the first player is rated
// ratings[0] in both games of a pair. jobs threads play at once; the result does not depend
// on them. Seats, when given, follow the ratings: seats[1] is the second player's in both
// games.
bool PlayMatch(const int32_t ratings[2], int32_t games, uint32_t seed, int32_t jobs,
               CMatchResult* result, const CSelfPlaySeat* seats = nullptr);
