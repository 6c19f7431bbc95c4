#pragma once

#include "core/CoreRect.h"

#include <cstdint>

// The drawing calls of the menu code: each selects the layer of its draw-stack entry first (a
// window's own, or the shared menu layer). A graphic below 0 with frame -1 draws nothing; an x
// or y of -1 means the graphic's own position.

int16_t GetGraphicWidth(int16_t graphic, int16_t area, int16_t frame);
int16_t DrawMenuGraphicClipped(int16_t graphic, int16_t x, int16_t y, int16_t area, int16_t frame,
                               int16_t stackIndex, int16_t menuIndex);
int16_t DrawEntryGraphicClipped(int16_t graphic, int16_t x, int16_t y, int16_t area, int16_t frame,
                                const CCoreRect* clip, int16_t stackIndex);
// Saves what lies under the graphic into the item's (item index below 0: the menu's) saved
// background, then draws it.
int16_t SaveAndDrawGraphic(int16_t graphic, int16_t x, int16_t y, int16_t area, int16_t frame,
                           int16_t menuIndex, int16_t itemIndex, int16_t stackIndex);
// Puts the saved background back at x, y (nothing at -999), deleting it when asked.
int16_t RestoreGraphicBackground(int16_t graphic, int16_t x, int16_t y, int16_t area,
                                 int16_t deleteAfter, int16_t menuIndex, int16_t itemIndex,
                                 int16_t stackIndex);
