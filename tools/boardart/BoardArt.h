#pragma once

// The board art builder: reads the descriptions and draws every picture file of the play
// surface into the program folder, then the contact sheets into the sheet folder.

#include <string>

struct CBoardArtJob
{
    std::string artFolder;     // data/art
    std::string effectsFile;   // data/game/BoardEffects.dat
    std::string fontFolder;    // the DejaVu fonts
    std::string programFolder; // gets Graphics/ and Menu/
    std::string sheetFolder;
};

// Throws std::runtime_error on any fault; needs the engine's display (g_pDirectDraw).
void BuildBoardArt(const CBoardArtJob& job);
