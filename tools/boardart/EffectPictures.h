#pragma once

// The frames of the board effects: one picture file for every file that "BoardEffects.dat"
// names, each described in effects.txt by the file's name without ".gra":
//
//   effect FX_Freeze_Across
//     kind freeze | challenge | puff | fireworks | sparkle
//     frames N
//     size PIXELS            frames are square
//     colours #RRGGBB...     the effect's colours
//     direction across | down (freeze only: the way the shine runs over the tile)
//
// Every frame is placed centred on the board's centre, which is where the bingo effect is
// anchored; the cell effects are centred on their cells by the board.

#include "tools/boardart/ArtBook.h"
#include "tools/boardart/ArtOutput.h"

#include <string>
#include <vector>

// The frame files named by the lines of an effects file, in order, each once. Throws
// "FILE:LINE: ..." on a line that does not read as NAME KIND FILE INTERVAL STAGGER ANCHOR.
std::vector<std::string> ReadEffectFileNames(const std::string& path);

void WriteEffectFiles(const CArtBook& book, const std::string& effectsFile, CArtOutput& output);
