#pragma once

#include <cstdint>

class CGameState;
struct CMove;

// The plays of a position for the tutor, up to max of them into out; returns how many. In the
// standard game, the variants and the best-play round (types 0, 1, 2 and 7) they are the computer
// player's best moves, best first; in the training rounds of types 3 to 6 the answers of the round
// that have not been played yet, in alphabetical order. Any other game type has none.
int32_t FindAllPlays(CGameState* game, CMove* out, int32_t max);

// The best moves of the seat on turn, each record completed as applying it completes it. In a
// round with a required word or bingos only, passes and exchanges are left out.
int32_t FindBestPlays(CGameState* game, CMove* out, int32_t max);

// The answers of a training round (types 3 to 6) as records at the round's next square.
int32_t FindRoundAnswers(const CGameState* game, CMove* out, int32_t max);

// Frees the analysis player, as at program exit; the next call makes a new one.
void ReleaseBestPlaysPlayer();
