#pragma once

#include "game/GameOptions.h"
#include "wordgame/GameSetup.h"

#include <cstdint>
#include <iosfwd>

// The setup as a saved game holds it: mode, lesson, counts, the nine option bytes (raw bytes
// 0 and 1), the custom dictionary's name when one is used, the four seats with their clocks
// and the two node ids, in the text form below.
//   mode lesson count firstLocalHuman  o1 ... o9  [dictionary LF]
//   per seat: type name LF seatField strength node clock     (node and clock unsigned)
//   hostNode localNode LF
struct CSetupText
{
    CGameSetup m_setup;
    CGameOptions m_options;
    uint32_t m_clocks[kGameSetupSeats] = {};
};

void WriteSetupText(std::ostream& stream, const CSetupText& text);

// Reads the text form; false, with the outputs untouched, when it is cut short or damaged: a
// count, kind or seat index out of range, occupied seats that are not the first ones, or a
// dictionary name with a folder part. A CR before a line end is dropped, a name longer than
// 31 characters is cut, and the seats' player-database figures become -1.
bool ReadSetupText(std::istream& stream, CSetupText* text);
