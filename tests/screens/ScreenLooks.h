#pragma once

// What a player sees of a part of the screen: its pixels, and whether they read as a control.

#include <cstddef>
#include <cstdint>
#include <vector>

class CScreenHarness;

// A rectangle of the screen as shown, 0xRRGGBB row by row.
struct SScreenPart
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int32_t x, int32_t y) const
    {
        return pixels[size_t(y) * size_t(width) + size_t(x)];
    }
};

SScreenPart ScreenPart(CScreenHarness& harness, int32_t left, int32_t top, int32_t width,
                       int32_t height);
// The rectangle of a menu item (attributes 12 to 15).
SScreenPart ItemPart(CScreenHarness& harness, int16_t menuId, int16_t itemId);

// How warm a part is drawn, red less blue on average: the usable wooden buttons are warm, their
// unusable pictures grey. 0 for a part of no pixels.
int64_t AverageWarmth(const SScreenPart& part);

// Whether a menu item is drawn as a plate to press: a rim darker than both the plate and what
// lies around it runs along all four sides.
bool DrawnAsButton(CScreenHarness& harness, int16_t menuId, int16_t itemId);

// How a check box's socket, the square of the item's height at its left, is drawn: framed at
// all, round (a radio item) or square, greyed (cannot be changed), and the mark in it.
struct SSocketLook
{
    bool framed = false;
    bool round = false;
    bool greyed = false;
    bool ticked = false;
    bool dotted = false;
};
SSocketLook CheckBoxSocket(CScreenHarness& harness, int16_t menuId, int16_t itemId);
