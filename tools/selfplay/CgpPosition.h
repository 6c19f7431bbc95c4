#pragma once

#include <string>
#include <string_view>

class CGameRules;
class CGameState;

// Positions in the word-game community's one-line notation, so that positions can be shared
// with other engines: the board's rows from the top separated by "/" (a number counts empty
// squares, an upper-case letter is a tile, a lower-case one a blank standing for that letter),
// then the racks of the player on turn and of the other ("?" a blank; the other's may be left
// out, and is then dealt from the tiles the player on turn has not seen, blanks first), the
// two scores in the same order and the count of scoreless turns in a row, separated by spaces;
// anything after those is ignored. Reading lays the board's words, then plays the scoreless turns
// as passes:
//   15/15/15/15/15/15/15/4HAT7/15/15/15/15/15/15/15 ERSTUVW/ 12/0 0
// Only two-player positions of the standard board are written and read.

// The position of the game, the seat on turn first.
std::string WriteCgpPosition(const CGameState& game);

// Builds the position as a game of two players (the rules must outlive it): the board's runs
// of tiles are laid as moves, the scores set by adjustment records and the racks given, so that
// the player on turn is the line's first. The moves' draws deal the racks, so replaying the
// record rebuilds the same position. False, with the reason, when the line is not a
// position of the rules' board.
bool ReadCgpPosition(std::string_view line, CGameRules* rules, CGameState* game,
                     std::string* error);
