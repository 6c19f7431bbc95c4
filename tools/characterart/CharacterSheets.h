#pragma once

// The contact sheets of the character: per set, the game's top right corner as a player sees it
// (background, board and the character in its window, at the screen's own scale), then every
// clip at its height with its file name, a few clips frame by frame, then the idle loop.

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

// The clips whose every other frame a sheet shows, by their names in the description.
bool IsCharacterSheetStrip(const std::string& clip);

struct CCharacterSheetStrip
{
    std::string file;
    std::vector<CCharacterPixels> pictures;
};

struct CCharacterSheetFrames
{
    std::array<std::vector<CCharacterSheetClip>, CHARACTER_SETS> clips;
    std::array<std::vector<CCharacterSheetStrip>, CHARACTER_SETS> strips;
    std::array<std::vector<CCharacterPixels>, CHARACTER_SETS> idle;
};

// Writes "Character_Set<N>.png" for every set; the program folder's "Background.gra" and
// "Board.gra" give the scene. Throws std::runtime_error on failure.
void WriteCharacterSheets(const CCharacterSheetFrames& frames, CArtFonts& fonts,
                          const std::string& programFolder, const std::string& sheetFolder);
