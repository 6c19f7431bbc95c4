#pragma once

#include "tools/lexa/LexaCommands.h"

#include <string>

class CGameRules;
class CGameState;

// A position for the tutor's commands, from the words after the command's options:
//   FILE: a game text as a saved game holds it (the standard game of two to four players);
//   --racks R1,R2[,R3,R4] [PLAY...]: a new standard game with these first racks ("?" a blank),
//   then each play in turn: WORD SQUARE ("QUIZ 8H" across from row 8 column H, "QUIZ H8" down;
//   a lowercase letter is a blank), "pass", or "exchange TILES". No tiles are drawn.
// The rules must outlive the game. False, with the reason, when the position cannot be made.
bool ReadLexaPosition(LexaArguments arguments, CGameRules* rules, CGameState* game,
                      std::string* error);
