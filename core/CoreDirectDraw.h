#pragma once

#include "plat/PlatDisplay.h"

// The display device of the process and the primary surface of the screen; null while none.
// The screen creates both; surfaces and palettes are made through the device.
extern CPlatDisplay* g_pDirectDraw;
extern CPlatDisplaySurface* g_pPrimarySurface;

// Passes a display result through; a display without the needed support ends the program with
// the "Direct Draw Not Supported" box and exit code 1, since nothing can be shown.
int32_t CheckDirectDrawResult(int32_t result);
