#pragma once

// The surfaces everything is made of: wood with its grain, brushed metal, veined marble, felt,
// leather and slate, each a colour at every point (u, v) of its plane, so that a flat board and
// its upright view in perspective show the same grain.
//
//   material NAME
//     kind wood | brushed | marble | felt | leather | slate
//     colours #RRGGBB...   two or three: base, contrast (grain, veins, streaks), third tone
//     grain PIXELS         the size of the pattern
//     turbulence AMOUNT    how much the pattern wanders (0 straight)
//     seed N

#include "tools/description/Description.h"

#include <cstdint>
#include <vector>

class CArtCanvas;

struct CArtMaterial
{
    std::string kind;
    std::vector<uint32_t> colours;
    double grain = 10;
    double turbulence = 1;
    uint32_t seed = 1;

    // Opaque 0xFFRRGGBB at plane point (u, v).
    uint32_t At(double u, double v) const;
};

// The keys of a material section.
std::vector<std::string> ArtMaterialKeys();
CArtMaterial ReadArtMaterial(const CDescriptionSection& section);

// Fills the whole canvas; canvas pixel (x, y) shows plane point ((x + left) / scale, (y + top) /
// scale).
void ArtPaintMaterial(CArtCanvas& canvas, const CArtMaterial& material, double left, double top,
                      double scale);
