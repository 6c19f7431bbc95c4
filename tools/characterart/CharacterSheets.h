#pragma once

// The contact sheets of the character: per set, the game's top right corner as a player sees it
// (background, board and the character in its window, at the screen's own scale), then every
// clip at its height with its file name, then the idle loop frame by frame.

#include "tools/characterart/CharacterPicture.h"

#include <array>
#include <string>
#include <vector>

class CArtFonts;

struct CCharacterSheetClip
{
    std::string file;
    CCharacterPixels picture;
};

struct CCharacterSheetFrames
{
    std::array<std::vector<CCharacterSheetClip>, CHARACTER_SETS> clips;
    std::array<std::vector<CCharacterPixels>, CHARACTER_SETS> idle;
};

// Writes "Character_Set<N>.png" for every set; the program folder's "Background.gra" and
// "Board.gra" give the scene. Throws std::runtime_error on failure.
void WriteCharacterSheets(const CCharacterSheetFrames& frames, CArtFonts& fonts,
                          const std::string& programFolder, const std::string& sheetFolder);
