#pragma once

// The tile files: per-cell pictures (27 codes x 225 cells, each in its cell's light and placed
// inside its cell by its position) for this turn's light and dark tiles and blanks and for earlier
// turns' gold ones, two rack pictures per code, and the upright faces (one per code, then one per
// code sized for each upright row). Each face is drawn once and written as often as its file
// needs it.

#include "tools/boardart/ArtBook.h"
#include "tools/boardart/ArtFonts.h"
#include "tools/boardart/ArtOutput.h"

#include <cstdint>
#include <vector>

void WriteTileFiles(const CArtBook& book, CArtFonts& fonts, CArtOutput& output);

enum class ETileForm
{
    Flat,
    Rack,
    Upright
};

// One tile of a set ("light", "dark", "gold"): code 0-25 the letters A-Z, 26 a blank whose letter
// is not chosen yet; a blank shows its letter in the blank ink and no value.
void DrawArtTile(cairo_t* cr, const CArtBook& book, CArtFonts& fonts, const std::string& set,
                 ETileForm form, int32_t code, bool blank, bool selected);

// The letter or the value alone, as DrawArtTile places them on a face: the letter kept a pixel
// clear of the value's ink.
enum class ETileInk
{
    Letter,
    Value
};
void DrawArtTileInk(cairo_t* cr, const CArtBook& book, CArtFonts& fonts, const std::string& set,
                    ETileForm form, int32_t code, bool blank, ETileInk ink);

// The alpha from which a person sees a pixel as inked, and whether an inked pixel of one mask
// (rows of width) lies on or beside an inked pixel of the other.
constexpr uint32_t kArtTileInkAlpha = 48;
bool ArtInksTouch(const std::vector<bool>& a, const std::vector<bool>& b, int32_t width,
                  int32_t height);
