#include "core/CoreDirectDraw.h"

CPlatDisplay* g_pDirectDraw = nullptr;
CPlatDisplaySurface* g_pPrimarySurface = nullptr;
