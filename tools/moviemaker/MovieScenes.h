#pragma once

// The game's movies as data/movies/movies.txt describes them.

#include "tools/moviemaker/MovieWriter.h"

#include <string>
#include <vector>

// One of the game's movies: its file in the "Movies" folder and the whole movie.
struct CMovieScene
{
    std::string file;
    CMovieWriter movie;
};

// Every movie of the description, in its order; throws "FILE:LINE: ..." on a fault.
std::vector<CMovieScene> MakeMovieScenes(const std::string& path);
