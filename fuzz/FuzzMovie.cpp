// Movie files: a movie that opens is played frame by frame onto a buffer of its size.

#include "fuzz/FuzzSupport.h"
#include "plat/PlatMovie.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWriteInput("movie.bik", data, size);
    std::string error;
    std::unique_ptr<CPlatMovie> movie = CPlatMovie::Open(path, &error);
    if (!movie || uint64_t(movie->Width()) * movie->Height() > 1u << 22)
        return 0;
    std::vector<uint8_t> pixels(size_t(movie->Width()) * movie->Height() * 4 + 4);
    for (uint32_t frame = 0; frame < movie->Frames() && frame < 64; ++frame)
    {
        movie->DoFrame();
        movie->CopyToBuffer(pixels.data(), movie->Width() * 4, movie->Height(), 0, 0,
                            frame % 2 ? PLAT_MOVIE_COPY_565 : PLAT_MOVIE_COPY_24);
        movie->NextFrame();
    }
    return 0;
}
