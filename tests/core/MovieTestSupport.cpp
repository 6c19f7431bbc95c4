/*
 * Makes a movie in memory by giving the writer one frame per colour, filled with that colour
 * throughout, then the sound unless it is empty, then finishing it.
 */
#include "tests/core/MovieTestSupport.h"

#include "tools/moviemaker/MovieWriter.h"

std::vector<uint8_t> SolidMovie(const std::vector<uint32_t>& colours, uint32_t width,
                                uint32_t height, uint32_t microsecondsPerFrame,
                                const std::vector<uint8_t>& sound)
{
    CMovieWriter writer(width, height, microsecondsPerFrame);
    for (const uint32_t colour : colours)
        writer.AddFrame(std::vector<uint32_t>(size_t(width) * height, colour));
    if (!sound.empty())
        writer.SetSound(sound);
    return writer.Finish();
}
