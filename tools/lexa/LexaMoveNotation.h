#pragma once

#include "tools/lexa/LexaCommands.h"

#include <string>
#include <string_view>
#include <vector>

class CGameRules;
class CGameState;
struct CMove;

// Racks written as the commands take them: "R1,R2[,...]", 1 to 4 racks of tiles a-z and "?".
bool ParseRacks(std::string_view text, std::vector<std::string>* racks);
bool RacksFitTheBag(const CGameRules& rules, const std::vector<std::string>& racks);

// One move in the notation at moves[*index]: a placement "QUIZ 8H" (across from row 8, column H)
// or "QUIZ H8" (down), lower-case letters played by blanks, also as the word and then its square
// (the index then moves on to the square); "Pass"; "Exch-QU".
bool ParseMove(const CGameState& game, LexaArguments moves, size_t* index, CMove* move);
