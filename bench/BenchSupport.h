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

// A full-strength player with the deeper searches as given, attached to no game yet.
std::unique_ptr<COrvexPlayer> BenchPlayer(bool quickEndgame, bool treeEndgame, bool simulate);

// The seconds the work takes, on the steady clock.
double BenchSeconds(const std::function<void()>& work);

// One move per benchmark iteration, the positions in turn: the player is set on the position
// just before its move is timed, as a player waits for it (nothing kept from an earlier run of
// the same position). After each move the check sees the player; returning false ends the run
// (the check has reported why). The last position is played once untimed before, so that what
// a run makes once is made. The seconds of every move timed, in order.
std::vector<double> TimePositionMoves(benchmark::State& state, COrvexPlayer& player,
                                      const std::vector<CBenchPosition>& positions,
                                      const std::function<bool(COrvexPlayer& player)>& check);

// The median and the 99th percentile of the times, in milliseconds, as counters.
void ReportMedianAndP99(benchmark::State& state, std::vector<double> seconds);
