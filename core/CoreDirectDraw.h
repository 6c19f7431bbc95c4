#pragma once

#include "plat/PlatDisplay.h"

// The display device of the process and the primary surface of the screen; null while none.
// The screen creates both; surfaces and palettes are made through the device.
extern CPlatDisplay* g_pDirectDraw;
extern CPlatDisplaySurface* g_pPrimarySurface;
