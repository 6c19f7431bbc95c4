// menugen build DESCRIPTION FOLDER --fonts FONTS.txt [--sheets FOLDER]
//     writes the menu file and its pictures (and a contact sheet and a preview)
// menugen share NAME FOLDER --fonts FONTS.txt [--sheets FOLDER] DESCRIPTION...
//     writes the menu files of the descriptions, the menus they hold alike with their pictures
//     in NAME.gra
// menugen dump FILE.mnu [--hit X,Y]
//     lists the loaded menus and items, and the item at a point

#include "tools/menugen/MenuGenBuilder.h"
#include "tools/menugen/MenuGenDescription.h"
#include "tools/menugen/MenuGenDump.h"
#include "tools/menugen/MenuGenMenuText.h"

#include "core/CoreDirectDraw.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace
{

int Usage()
{
    std::cerr << "usage: menugen build DESCRIPTION FOLDER --fonts FONTS.txt [--sheets FOLDER]\n"
                 "       menugen share NAME FOLDER --fonts FONTS.txt [--sheets FOLDER] "
                 "DESCRIPTION...\n"
                 "       menugen dump FILE.mnu [--hit X,Y]\n";
    return 2;
}

struct SOptions
{
    std::string fonts, sheets;
    // The first argument after the options.
    int rest = 0;
};

// The --fonts and --sheets options from argument first on; false when one is not understood or
// the fonts are missing.
bool ReadOptions(int argc, char** argv, int first, SOptions* options)
{
    int i = first;
    for (; i + 1 < argc && std::string(argv[i]).rfind("--", 0) == 0; i += 2)
    {
        const std::string option = argv[i];
        if (option == "--fonts")
            options->fonts = argv[i + 1];
        else if (option == "--sheets")
            options->sheets = argv[i + 1];
        else
            return false;
    }
    options->rest = i;
    return !options->fonts.empty();
}

int Build(int argc, char** argv)
{
    SOptions options;
    if (argc < 4 || !ReadOptions(argc, argv, 4, &options) || options.rest != argc)
        return Usage();
    BuildMenuFiles(ReadMenuDescription(argv[2]), ReadFontList(options.fonts), argv[3],
                   options.sheets);
    return 0;
}

int Share(int argc, char** argv)
{
    SOptions options;
    if (argc < 4 || !ReadOptions(argc, argv, 4, &options) || options.rest == argc)
        return Usage();
    std::vector<SMenuGenDescription> descriptions;
    for (int i = options.rest; i < argc; ++i)
        descriptions.push_back(ReadMenuDescription(argv[i]));
    BuildSharedMenuFiles(descriptions, argv[2], ReadFontList(options.fonts), argv[3],
                         options.sheets);
    return 0;
}

int Dump(int argc, char** argv)
{
    if (argc != 3 && argc != 5)
        return Usage();
    int32_t x = 0, y = 0;
    const bool hit =
        argc == 5 && std::string(argv[3]) == "--hit" && std::sscanf(argv[4], "%d,%d", &x, &y) == 2;
    if (argc == 5 && !hit)
        return Usage();
    return DumpMenuFile(argv[2], hit ? &x : nullptr, hit ? &y : nullptr, std::cout) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    // The pictures are made and read on a display of their own, never shown.
    CPlatDisplay display;
    g_pDirectDraw = &display;
    try
    {
        const std::string command = argv[1];
        if (command == "build")
            return Build(argc, argv);
        if (command == "share")
            return Share(argc, argv);
        if (command == "dump")
            return Dump(argc, argv);
        return Usage();
    }
    catch (const std::exception& error)
    {
        std::cerr << "menugen: " << error.what() << "\n";
        return 1;
    }
}
