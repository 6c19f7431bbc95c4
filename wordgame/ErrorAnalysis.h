#pragma once

#include <cstdint>

class CGameState;
class IGameServices;

// The tutor's analysis of a player's recent play: the player's last ten recorded games are
// replayed, every move of the player is measured against the computer's best move, the losses
// are filed under word categories, and a rating and a training round are suggested.
//
// Appends page 0, 1 or 2 to the buffer, writes the terminator and returns the next page (0 for
// none); -1, without a terminator, when the page does not fit. Page 0 runs the analysis over the
// games the services hold for the name; pages 1 and 2 show its stored results. Any other page
// appends nothing and returns page + 1. User-interface thread only.
int32_t AnalyzePlay(IGameServices* services, const char* name, int32_t page, char* buffer,
                    uint32_t bufferSize);

// Adds the moves of the seat in one game to the stored results.
void AnalyzeGame(CGameState* game, int32_t seat);

// The category a best move's word is filed under (the smallest that accepts it), or -1.
int32_t FindErrorCategory(const char* word);

// Frees the analysis player and game, as at program exit.
void ReleaseErrorAnalysis();
