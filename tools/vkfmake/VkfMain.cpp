// vkfmake: makes the game's font archives from DejaVu faces and shows what they hold.
//   vkfmake build LIST FACES_FOLDER OUT_FOLDER   every archive of the list
//   vkfmake info FILE.vkf                        the header and metrics
//   vkfmake sheet FILE.vkf OUT.png               characters 32-255 and sample lines

#include "tools/vkfmake/VkfFontList.h"
#include "tools/vkfmake/VkfInspect.h"
#include "tools/vkfmake/VkfRender.h"

#include "plat/PlatFile.h"

#include <cstring>
#include <exception>
#include <iostream>
#include <stdexcept>

namespace
{

void BuildArchives(const std::string& list, const std::string& faces, const std::string& out)
{
    if (!PlatCreateFolders(out))
        throw std::runtime_error("cannot make " + out);
    for (const SVkfFontEntry& entry : ReadVkfFontList(list))
    {
        const std::string face = faces + "/" + entry.face + ".ttf";
        SVkfFont font;
        try
        {
            font = RenderVkfFont(face, entry.pixels);
        }
        catch (const std::exception& error)
        {
            throw std::runtime_error(list + ":" + std::to_string(entry.line) + ": " + error.what());
        }
        const std::vector<uint8_t> bytes = EncodeVkfArchive(font);
        const std::string path = out + "/" + entry.archive;
        if (!PlatWriteFileAtomically(path, bytes.data(), bytes.size()))
            throw std::runtime_error("cannot write " + path);
    }
}

int Usage()
{
    std::cerr << "usage: vkfmake build LIST FACES_FOLDER OUT_FOLDER\n"
                 "       vkfmake info FILE.vkf\n"
                 "       vkfmake sheet FILE.vkf OUT.png\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    try
    {
        if (argc == 5 && std::strcmp(argv[1], "build") == 0)
            BuildArchives(argv[2], argv[3], argv[4]);
        else if (argc == 3 && std::strcmp(argv[1], "info") == 0)
            PrintVkfInfo(argv[2], std::cout);
        else if (argc == 4 && std::strcmp(argv[1], "sheet") == 0)
            WriteVkfSheet(argv[2], argv[3]);
        else
            return Usage();
    }
    catch (const std::exception& error)
    {
        std::cerr << "vkfmake: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
