// screengallery DIR: one PNG a screen, each from fixture data, for a person to look at.
// Exits 0 when every picture was written, 1 otherwise, 2 on a usage error.

#include "screens/ScreenPicture.h"
#include "tests/screens/ScreenGallery.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: screengallery DIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    int result = 0;
    for (const std::string& name : GalleryShotNames())
    {
        const std::string path = folder + "/" + name + ".png";
        bool written = false;
        const bool shown =
            ShowGalleryShot(name, [&](CScreenHarness& harness)
                            { written = WriteScreenPicture(harness.Application(), path); });
        if (!shown || !written)
        {
            std::fprintf(stderr, "screengallery: %s: %s\n", name.c_str(),
                         shown ? "cannot write the picture" : "the screen did not come up");
            result = 1;
            continue;
        }
        std::printf("%s\n", path.c_str());
    }
    return result;
}
