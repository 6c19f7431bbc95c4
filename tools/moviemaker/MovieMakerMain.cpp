// moviemaker DESCRIPTION PROGRAM_FOLDER: draws the game's movies that the description gives and
// writes them, in our own movie format under the game's own file names, to "Movies".
#include "core/CoreDirectDraw.h"
#include "tools/moviemaker/MovieCanvas.h"
#include "tools/moviemaker/MovieScenes.h"
#include "tools/soundsynth/SynthFiles.h"

#include "plat/PlatDisplay.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: moviemaker DESCRIPTION PROGRAM_FOLDER\n");
        return 2;
    }
    // The picture tool draws into the engine's graphics, which live on a display.
    CPlatDisplay display;
    g_pDirectDraw = &display;
    try
    {
        for (const CMovieScene& scene : MakeMovieScenes(argv[1]))
        {
            const std::vector<uint8_t> bytes = scene.movie.Finish();
            WriteOutputFile(std::string(argv[2]) + "/Movies/" + scene.file, bytes);
            std::printf("moviemaker: %s, %zu bytes\n", scene.file.c_str(), bytes.size());
        }
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "moviemaker: %s\n", error.what());
        g_pDirectDraw = nullptr;
        return 1;
    }
    g_pDirectDraw = nullptr;
    ReleaseMovieCanvasCaches();
    return 0;
}
