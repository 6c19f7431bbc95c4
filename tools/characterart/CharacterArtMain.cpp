// The character art tool: draws the opponent character's idle frames, clips and clip list from
// its description into the program folder, with a contact sheet per background set.
//
//   characterart CHARACTER_FILE ART_FOLDER FONT_FOLDER PROGRAM_FOLDER SHEET_FOLDER

#include "core/CoreDirectDraw.h"
#include "tools/characterart/CharacterArt.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 6)
    {
        std::fprintf(stderr, "usage: characterart CHARACTER_FILE ART_FOLDER FONT_FOLDER "
                             "PROGRAM_FOLDER SHEET_FOLDER\n");
        return 2;
    }
    CPlatDisplay display;
    g_pDirectDraw = &display;
    try
    {
        BuildCharacterArt({argv[1], argv[2], argv[3], argv[4], argv[5]});
    }
    catch (const std::exception& failure)
    {
        std::fprintf(stderr, "characterart: %s\n", failure.what());
        g_pDirectDraw = nullptr;
        return 1;
    }
    g_pDirectDraw = nullptr;
    return 0;
}
