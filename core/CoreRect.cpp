/*
 * Edge arithmetic on half-open pixel rectangles. Intersecting or clipping can leave an inverted
 * rectangle when nothing is shared, so callers test the result with CoreIsRectValid.
 */
#include "core/CoreRect.h"

#include <algorithm>

void CoreSetRect(CCoreRect* rect, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    *rect = {left, top, right, bottom};
}

CCoreRect* CoreIntersectRect(const CCoreRect* a, const CCoreRect* b, CCoreRect* out)
{
    // Built in a local first, so out may be a or b. Spans 0..10 and 20..30 give left 20 and right
    // 10, which is not valid.
    const CCoreRect result{std::max(a->left, b->left), std::max(a->top, b->top),
                           std::min(a->right, b->right), std::min(a->bottom, b->bottom)};
    *out = result;
    return out;
}

void CoreClipRects(CCoreRect* rect, const CCoreRect* clip, CCoreRect* partner)
{
    if (rect->top < clip->top)
    {
        // The partner moves first, because the distance needs rect's old edge: top -5 against clip
        // top 0 adds 5 to the partner's top.
        partner->top += clip->top - rect->top;
        rect->top = clip->top;
    }
    if (rect->bottom > clip->bottom)
    {
        partner->bottom -= rect->bottom - clip->bottom;
        rect->bottom = clip->bottom;
    }
    if (rect->left < clip->left)
    {
        partner->left += clip->left - rect->left;
        rect->left = clip->left;
    }
    if (rect->right > clip->right)
    {
        partner->right -= rect->right - clip->right;
        rect->right = clip->right;
    }
}

bool CoreRectsOverlap(const CCoreRect* a, const CCoreRect* b)
{
    return a->bottom > b->top && a->right > b->left && a->top < b->bottom && a->left < b->right;
}

bool CoreIsRectValid(const CCoreRect* rect)
{
    return rect->top < rect->bottom && rect->left < rect->right;
}
