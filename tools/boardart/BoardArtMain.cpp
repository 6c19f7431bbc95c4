// The board art tool: draws the boards, tiles, highlights, pointers, backgrounds and board
// effects from the descriptions in data/art/ into the program folder, with a contact
// sheet of every file.
//
//   boardart ART_FOLDER EFFECTS_FILE FONT_FOLDER PROGRAM_FOLDER SHEET_FOLDER

#include "core/CoreDirectDraw.h"
#include "tools/boardart/BoardArt.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 6)
    {
        std::fprintf(stderr, "usage: boardart ART_FOLDER EFFECTS_FILE FONT_FOLDER PROGRAM_FOLDER "
                             "SHEET_FOLDER\n");
        return 2;
    }
    CPlatDisplay display;
    g_pDirectDraw = &display;
    try
    {
        BuildBoardArt({argv[1], argv[2], argv[3], argv[4], argv[5]});
    }
    catch (const std::exception& failure)
    {
        std::fprintf(stderr, "boardart: %s\n", failure.what());
        return 1;
    }
    return 0;
}
