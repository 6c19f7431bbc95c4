#pragma once

#include <cstdint>

// Situation codes 0 to 5 of the pre-endgame search each have a table of win chances by spread.
constexpr int32_t kWinSituations = 6;

// The chance of winning with the given final spread in a situation; outside the known codes a
// plain win, tie or loss.
float GetWinProbability(int32_t code, int32_t spread);
// The value plus the situation's mean offset; unchanged outside the known codes.
float GetWinProbabilityOffset(int32_t code, float value);
