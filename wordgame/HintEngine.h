#pragma once

#include <cstdint>

class CGameState;
class CHint;
class COrvexPlayer;
struct CMove;

// The tutor's hints for the seat on turn: each request adds one hint that narrows down the best
// move, the property of the best move that comes closest to halving the candidate moves still
// consistent with the hints before it, until a final hint reveals the move. The engine is
// process-wide and unlocked: one thread asks for hints.
//
// hints holds the hints given so far this turn (count of them, 0 to start a turn) and room for
// one more, where the new hint is stored; the caller owns them all (DeleteObjectArray). The
// restriction flag limits the moves considered to the common words (not in best-play rounds).
// Game types without hints of their own (the stacking and territory variants) reveal the best
// move at once.
void GenerateHint(CGameState* game, CHint** hints, int32_t count, bool restrictVocabulary);

// Counts one candidate move with the tiles it keeps, unless a hint given already rules it out.
// Always true, so that a move generator calling it goes on.
bool RecordHintCandidate(const CMove& candidate, uint16_t leaveMask);

// The analysis player's move-generator callback: counts the move being generated.
bool HintMoveCallback(COrvexPlayer* player, const char* word, int32_t start);

// The best move of the turn and the number of candidates counted for the last hint.
const CMove& GetHintBestMove();
uint32_t GetHintCandidateTotal();

// Ties between equally good hints are decided by a counter that alternates over the program's
// run; tests set it to replay a run from its start.
void SetHintTieCounter(uint32_t counter);

// Frees the analysis player, as at program exit; the next request makes a new one.
void ReleaseHintEngine();
