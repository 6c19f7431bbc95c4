#pragma once

#include "wordgame/GameState.h"
#include "wordgame/OrvexPlayer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CGameRules;

// The standard rules over the build's program folder, made on first use.
CGameRules* BenchRules();

struct CBenchPosition
{
    CGameState game;
    int32_t seat;
};

// The positions before each move of seeded games between two top-rated players that the filter
// keeps. The games only make positions, so the players' deeper searches are capped.
std::vector<CBenchPosition>
TopRatedPositions(uint32_t games,
                  const std::function<bool(const CGameState& game, int32_t seat)>& keep);

// A full-strength player on each position, with the deeper searches as given.
std::vector<std::unique_ptr<COrvexPlayer>>
AttachPlayers(const std::vector<CBenchPosition>& positions, bool quickEndgame, bool treeEndgame,
              bool simulate);

// The seconds the work takes, on the steady clock.
double BenchSeconds(const std::function<void()>& work);

// One move of each player in turn per benchmark iteration, timed. After each move the check
// sees the player; returning false ends the run (the check has reported why). The seconds of
// every move timed, in order.
std::vector<double> TimePlayerMoves(benchmark::State& state,
                                    const std::vector<std::unique_ptr<COrvexPlayer>>& players,
                                    const std::function<bool(COrvexPlayer& player)>& check);

// The median and the 99th percentile of the times, in milliseconds, as counters.
void ReportMedianAndP99(benchmark::State& state, std::vector<double> seconds);
