/*
 * Lists a resource file by walking its entry table from first to last, and loads each graphic in
 * full to report on its header. A file that does not open gives false before anything is printed;
 * a graphic that fails to load only lowers the result.
 */
#include "tools/gra/GraInfo.h"

#include "core/CoreGraphic.h"
#include "core/CoreResourceFile.h"

bool PrintGraInfo(const std::string& graFile, std::FILE* out)
{
    CCoreResourceFile file;
    if (!file.Open(graFile.c_str()))
        return false;
    bool readable = true;
    for (int32_t i = 0; i < file.GetEntryCount(); ++i)
    {
        const uint32_t type = file.GetEntryType(i);
        std::fprintf(out, "%4d  %08X", i, type);
        // Palettes are named without being loaded, and an entry of another type shows just its
        // index and type number, so neither can make the result false.
        if (CCoreResourceFile::ResourceClass(int32_t(type)) == int32_t(CORE_RESOURCE_GRA2))
        {
            CCoreGraphic graphic;
            if (graphic.LoadFromResource(&file, i))
            {
                const CCoreGraphicHeader& h = graphic.GetHeader();
                std::fprintf(out, "  graphic %dx%d at %d,%d depth %u masks %X %X %X %X palette %d",
                             h.width, h.height, h.x, h.y, h.format.bitDepth, h.format.redMask,
                             h.format.greenMask, h.format.blueMask, h.format.alphaMask,
                             h.paletteIndex);
            }
            else
            {
                std::fprintf(out, "  graphic unreadable");
                readable = false;
            }
        }
        else if (type == CORE_RESOURCE_PAL1)
            std::fprintf(out, "  palette");
        std::fprintf(out, "\n");
    }
    return readable;
}
