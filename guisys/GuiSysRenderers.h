#pragma once

#include <cstdint>

// The item renderers, one per family of item types, each with the signature of
// GuiSysRenderer (GuiSysItemRendering.h).

#define GUISYS_RENDERER(name)                                                                      \
    int16_t name(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t* x, int16_t* y, \
                 int16_t* spare, int16_t* anyDrawn)

// Buttons, labels and pictures.
GUISYS_RENDERER(RenderButton);
GUISYS_RENDERER(RenderButtonDisabled);
GUISYS_RENDERER(RenderPlainButton);
GUISYS_RENDERER(RenderTextButton);
GUISYS_RENDERER(RenderFloatingTextButton);
GUISYS_RENDERER(RenderFramedTextButton);
GUISYS_RENDERER(RenderFramedTextButtonHideable);
GUISYS_RENDERER(RenderLabel);
GUISYS_RENDERER(RenderMarker);
GUISYS_RENDERER(RenderPictureToggle);
GUISYS_RENDERER(RenderListBoxCell);

// Framed icons, check boxes and indicators.
GUISYS_RENDERER(RenderFramedIcon);
GUISYS_RENDERER(RenderFramedIconAlways);
GUISYS_RENDERER(RenderFramedIconPlaced);
GUISYS_RENDERER(RenderFramedIconShaded);
GUISYS_RENDERER(RenderFramedIconShadedPlaced);
GUISYS_RENDERER(RenderCheckBox);
GUISYS_RENDERER(RenderToggleCheckBox);
GUISYS_RENDERER(RenderToggleBox);
GUISYS_RENDERER(RenderOptionLabel);
GUISYS_RENDERER(RenderIndicator);

// List lines.
GUISYS_RENDERER(RenderListLine);
GUISYS_RENDERER(RenderListLineIcon);
GUISYS_RENDERER(RenderListLineColumns);

// Sliders, scroll bars and fill bars.
GUISYS_RENDERER(RenderSlider);

// Text fields (GuiSysTextFieldRenderers.cpp).
GUISYS_RENDERER(RenderTextField);
GUISYS_RENDERER(RenderTextBox);

// Animated items, drawn by the animation pass (GuiSysAnimatedItems.cpp).
GUISYS_RENDERER(RenderMovingSprite);
GUISYS_RENDERER(RenderAnimatedPicture);
GUISYS_RENDERER(RenderMovingSpriteOffset);
