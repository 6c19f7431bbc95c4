#pragma once

// The board files: "Board.gra" (wood, chrome and marble, each flat then upright), the geometry
// files "TP.gra" and "TP_Upright.gra", one highlight per cell for each orientation, and the two
// typing-cursor arrows of "WordCursor_Board.gra".

#include "tools/boardart/ArtBook.h"
#include "tools/boardart/ArtFonts.h"
#include "tools/boardart/ArtOutput.h"

void WriteBoardFiles(const CArtBook& book, CArtFonts& fonts, CArtOutput& output);
