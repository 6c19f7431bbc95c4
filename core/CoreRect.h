#pragma once

#include "plat/PlatRect.h"

#include <cstdint>

// A rectangle of pixels; right and bottom are exclusive.
using CCoreRect = CPlatRect;

void CoreSetRect(CCoreRect* rect, int32_t left, int32_t top, int32_t right, int32_t bottom);
CCoreRect* CoreIntersectRect(const CCoreRect* a, const CCoreRect* b, CCoreRect* out);
// Moves each edge of rect that lies outside clip onto clip's edge, and the same edge of partner
// by the same amount, so that a source and a destination rectangle keep one size.
void CoreClipRects(CCoreRect* rect, const CCoreRect* clip, CCoreRect* partner);
// Touching edges do not overlap.
bool CoreRectsOverlap(const CCoreRect* a, const CCoreRect* b);
bool CoreIsRectValid(const CCoreRect* rect);
