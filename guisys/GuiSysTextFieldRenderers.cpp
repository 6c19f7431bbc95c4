#include "guisys/GuiSysRenderers.h"

// The text fields' renderers: nothing is drawn for them yet, and they stay marked, so they
// are drawn as soon as they can be.

int16_t RenderTextField(int16_t, int16_t, int16_t, int16_t*, int16_t*, int16_t*, int16_t*)
{
    return 0;
}

int16_t RenderTextBox(int16_t, int16_t, int16_t, int16_t*, int16_t*, int16_t*, int16_t*)
{
    return 0;
}
