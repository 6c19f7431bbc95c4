// The picture tool: makes ".gra" resource files from pictures drawn with Cairo or read from
// PNG files, through the engine's own resource writer, and a contact sheet of each file.
//
//   gra build MANIFEST OUT.gra [SHEET.png]   write OUT.gra and its sheet (OUT.png by default)
//   gra sheet IN.gra SHEET.png               the contact sheet of an existing file
//   gra info IN.gra                          the table of entries

#include "core/CoreDirectDraw.h"
#include "core/CoreGraphic.h"
#include "core/CoreResourceFile.h"
#include "tools/gra/GraContactSheet.h"
#include "tools/gra/GraManifest.h"
#include "tools/gra/GraWriter.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: gra build MANIFEST OUT.gra [SHEET.png]\n"
                         "       gra sheet IN.gra SHEET.png\n"
                         "       gra info IN.gra\n");
    return 2;
}

int Info(const std::string& path)
{
    CCoreResourceFile file;
    if (!file.Open(path.c_str()))
        return 1;
    for (int32_t i = 0; i < file.GetEntryCount(); ++i)
    {
        const uint32_t type = file.GetEntryType(i);
        std::printf("%4d  %08X", i, type);
        if (CCoreResourceFile::ResourceClass(int32_t(type)) == int32_t(CORE_RESOURCE_GRA2))
        {
            CCoreGraphic graphic;
            if (graphic.LoadFromResource(&file, i))
            {
                const CCoreGraphicHeader& h = graphic.GetHeader();
                std::printf("  graphic %dx%d at %d,%d depth %u masks %X %X %X %X palette %d",
                            h.width, h.height, h.x, h.y, h.format.bitDepth, h.format.redMask,
                            h.format.greenMask, h.format.blueMask, h.format.alphaMask,
                            h.paletteIndex);
            }
        }
        else if (type == CORE_RESOURCE_PAL1)
            std::printf("  palette");
        std::printf("\n");
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    CPlatDisplay display;
    g_pDirectDraw = &display;
    const std::string command = argv[1];
    try
    {
        if (command == "build" && (argc == 4 || argc == 5))
        {
            const std::string out = argv[3];
            WriteGraFile(ReadGraManifest(argv[2]), out);
            const std::string sheet =
                argc == 5 ? argv[4] : std::filesystem::path(out).replace_extension(".png").string();
            WriteGraContactSheet(out, sheet);
            return 0;
        }
        if (command == "sheet" && argc == 4)
        {
            WriteGraContactSheet(argv[2], argv[3]);
            return 0;
        }
        if (command == "info" && argc == 3)
            return Info(argv[2]);
    }
    catch (const std::exception& failure)
    {
        std::fprintf(stderr, "gra: %s\n", failure.what());
        return 1;
    }
    return Usage();
}
