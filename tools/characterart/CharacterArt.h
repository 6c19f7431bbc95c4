#pragma once

// The character art builder: reads the character's description and draws, for every background
// set, the idle frames ("Graphics/OrvexCharacterIdle<set>.gra") and every clip in our movie
// format ("Movies"), writes the clip list "Data/OrvexFileNames.dat" naming exactly those clips,
// and a contact sheet of each set into the sheet folder.

#include <string>

struct CCharacterArtJob
{
    std::string characterFile; // data/character/character.txt
    std::string artFolder;     // data/art: materials and the tile look
    std::string fontFolder;    // the DejaVu fonts
    std::string programFolder; // gets Graphics/, Movies/ and Data/; holds the board art
    std::string sheetFolder;
};

// Throws std::runtime_error on any fault; needs the engine's display (g_pDirectDraw).
void BuildCharacterArt(const CCharacterArtJob& job);
