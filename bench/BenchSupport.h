#pragma once

#include "wordgame/GameState.h"

#include <cstdint>
#include <functional>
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
