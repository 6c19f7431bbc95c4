#pragma once

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"

#include <memory>
#include <string>
#include <vector>

// The game-model tests read the words of a tiny full list and of a common list ("cat", "zest"),
// made into word graphs in a temporary installation folder before the first test.
extern const std::vector<std::string> kGameModelWords;
void RemoveCommonWords();
void RestoreCommonWords();

// The standard rules of two to four players, with game options as a test sets them.
CGameRulesPtr StandardRules();
// The rules of NewGameRules with the standard layout and bag, of the given type.
CGameRulesPtr VariantRules(int32_t gameType, bool pluralsAllowed = true, int32_t stackLimit = 1);

// A game of the given racks (one per seat), no record played yet.
CGameState NewGame(CGameRules* rules, const std::vector<std::string>& racks);

// A placement at (row, column); its tile count is the number of empty squares it covers.
CMove Placement(const CGameState& game, const char* word, int32_t row, int32_t column, bool across,
                int32_t blank1 = -1, int32_t blank2 = -1);

// The board, one string per row: a letter per tile (upper case for a blank), "." when empty.
std::vector<std::string> BoardRows(const CGameState& game);

// A challenge of the last play by the seat.
CMove Challenge(int32_t seat);

std::string SortedTiles(std::string tiles);
