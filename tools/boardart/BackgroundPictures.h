#pragma once

// The full-screen pictures of the game layer: "Background.gra", the six backgrounds the player
// chooses from, then the training screen's picture, each 800 x 506.

#include "tools/boardart/ArtBook.h"
#include "tools/boardart/ArtFonts.h"
#include "tools/boardart/ArtOutput.h"

void WriteBackgroundFiles(const CArtBook& book, CArtFonts& fonts, CArtOutput& output);
