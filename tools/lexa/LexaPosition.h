#pragma once

#include "tools/lexa/LexaCommands.h"

#include <string>

class CGameRules;
class CGameState;

// A position for the tutor's commands, from the words after the command's options:
//   FILE: a game text as a saved game holds it (the standard game);
//   --cgp POSITION: a position in the one-line notation of CgpPosition.h, as one word;
//   --racks R1,R2[,...] [--seed N] MOVE...: the game that lexa play makes, with the same moves
//   in the same notation and the same draws.
// The rules must outlive the game. False, with the reason, when the position cannot be made.
bool ReadLexaPosition(LexaArguments arguments, CGameRules* rules, CGameState* game,
                      std::string* error);

// The words of a usage line that describe the position.
inline constexpr const char* kLexaPositionUsage =
    "FILE | --cgp POSITION | --racks R1,R2[,...] [--seed N] MOVE...";
