#pragma once

// The character's pictures as plain pixels: a window's backdrop for a set (frame and tinted
// ground), and the figure composited over it, 0xRRGGBB each, rows top-down, the size of a clip.

#include "tools/characterart/CharacterBook.h"
#include "tools/characterart/CharacterFigure.h"

#include <cstdint>
#include <vector>

using CCharacterPixels = std::vector<uint32_t>;

CCharacterPixels DrawCharacterBackdrop(const CCharacterSet& set, int32_t number);

// The figure drawn once on a transparent picture (premultiplied 0xAARRGGBB), to be laid over
// every set's backdrop.
class CCharacterLayer
{
public:
    CCharacterLayer(const CCharacterBook& book, CArtFonts& fonts, const CCharacterPose& pose);
    CCharacterPixels Over(const CCharacterPixels& backdrop) const;

private:
    std::vector<uint32_t> m_pixels;
};

// The part of a picture that the idle frames cover.
CCharacterPixels CharacterIdleCrop(const CCharacterPixels& picture);
