#pragma once

#include "tools/menugen/MenuGenPainter.h"

#include <cstdint>
#include <string>
#include <vector>

// The plan of a menu file's pictures: each picture with its look, place and the panel under it,
// and the pictures each menu and item names.

// One picture of the .gra, in index order.
struct SMenuGenPlanned
{
    std::string look;
    int32_t x, y, width, height;
    EMenuGenState state;
    bool round;
    uint32_t marker;
    // The panel picture it lies on, painted under it so that it is opaque; -1 for none.
    int32_t backdrop;
    // The index it is pinned at, -1 for the next free one; the words painted on it.
    int32_t pinned = -1;
    std::string text;
    // Pictures of one item keep their order and stay together: items find their pictures
    // by offsets from the first one.
    int32_t group = 0;
    // Drawn where its item's frame lies, never at its own place (a framed button's icon): its
    // file header names no place, so that equal pictures of different items are stored once.
    bool placedByFrame = false;
};

// The pictures and values an item's lines name.
struct SMenuGenPlacedItem
{
    int32_t graphic = -1;
    int32_t graphic2 = 0;
    int32_t rolloverOverlay = -1;
    int32_t overlay[4] = {-1, -1, -1, -1};
    int32_t state = 0;
    // A button's Graphic2 is a flag or a menu id, an owner's and an animation's is -1.
    bool graphic2IsPicture = true;
};

// Where each menu and item finds its pictures.
struct SMenuGenLayout
{
    // The panel under the items being planned; -1 while none.
    int32_t backdrop = -1;
    // The item whose pictures are being planned.
    int32_t group = 0;
    std::vector<SMenuGenPlanned> pictures;
    std::vector<int32_t> menuGraphic;
    std::vector<std::vector<SMenuGenPlacedItem>> items;
};
