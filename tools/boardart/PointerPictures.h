#pragma once

// "cursor.gra": entry 0 the arrow the game draws as its mouse pointer, entry 1 the hourglass
// shown while a modal menu runs. Both fit the pointer's 41 x 41 layer, and the arrow also the
// quarter of it left when it is drawn on the centre of a carried tile.

#include "tools/boardart/ArtBook.h"
#include "tools/boardart/ArtOutput.h"

void WritePointerFile(const CArtBook& book, CArtOutput& output);
