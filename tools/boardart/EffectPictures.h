#pragma once

// The frames of the board effects: one picture file for every file that "BoardEffects.dat"
// names, each described in effects.txt by the file's name without ".gra":
//
//   effect FX_Freeze_Across
//     kind freeze | challenge | puff | fireworks | sparkle
//     frames N
//     size PIXELS            frames are drawn square
//     colours #RRGGBB...     the effect's colours
//     direction across | down (freeze only: the way the shine runs over the tile)
//     bursts N               (fireworks only) bursts one after another, 6 unless given
//     glitter N              (fireworks only) twinkling stars over them, none unless given
//
// Every frame is placed centred on the board's centre, which is where the bingo effect is
// anchored; the cell effects are centred on their cells by the board. A frame keeps only what
// its clear margins leave, cut alike on opposite sides so that its centre stays.

#include "tools/boardart/ArtBook.h"
#include "tools/boardart/ArtOutput.h"

#include <string>
#include <vector>

// The frame files named by the lines of an effects file, in order, each once. Throws
// "FILE:LINE: ..." on a line that does not read as NAME KIND FILE INTERVAL STAGGER ANCHOR.
std::vector<std::string> ReadEffectFileNames(const std::string& path);

void WriteEffectFiles(const CArtBook& book, const std::string& effectsFile, CArtOutput& output);
