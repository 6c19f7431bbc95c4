#include "guisys/GuiSysRenderers.h"

// The animated items' renderers: nothing is drawn for them yet, and they stay marked, so they
// are drawn as soon as they can be.

int16_t RenderMovingSprite(int16_t, int16_t, int16_t, int16_t*, int16_t*, int16_t*, int16_t*)
{
    return 0;
}

int16_t RenderAnimatedPicture(int16_t, int16_t, int16_t, int16_t*, int16_t*, int16_t*, int16_t*)
{
    return 0;
}

int16_t RenderMovingSpriteOffset(int16_t, int16_t, int16_t, int16_t*, int16_t*, int16_t*, int16_t*)
{
    return 0;
}
