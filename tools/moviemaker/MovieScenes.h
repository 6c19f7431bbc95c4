#pragma once

#include "tools/moviemaker/MovieWriter.h"

#include <string>
#include <vector>

// One of the game's movies: its file in the "Movies" folder and how it is made.
struct CMovieScene
{
    std::string file;
    CMovieWriter (*make)();
};

// The three opening movies, in the order the game plays them.
const std::vector<CMovieScene>& OpeningMovies();
