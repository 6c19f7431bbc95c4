// The picture tool: makes ".gra" resource files from pictures drawn with Cairo or read from
// PNG files, through the engine's own resource writer, and a contact sheet of each file.
//
//   gra build MANIFEST OUT.gra [SHEET.png]   write OUT.gra and its sheet (OUT.png by default)
//   gra sheet IN.gra SHEET.png               the contact sheet of an existing file
//   gra info IN.gra                          the table of entries
//
// Exits 0 on success, 1 when the input is refused, 2 on a usage error.

#include "core/CoreDirectDraw.h"
#include "tools/gra/GraContactSheet.h"
#include "tools/gra/GraInfo.h"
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
            return PrintGraInfo(argv[2], stdout) ? 0 : 1;
    }
    catch (const std::exception& failure)
    {
        std::fprintf(stderr, "gra: %s\n", failure.what());
        return 1;
    }
    return Usage();
}
