/*
 * Defines the shared display pointers and a check to wrap around a display call:
 * DDERR_NODIRECTDRAWSUPPORT ends the process, while other failures go back to the caller.
 */
#include "core/CoreDirectDraw.h"

#include "plat/PlatMessageBox.h"

#include <cstdlib>

CPlatDisplay* g_pDirectDraw = nullptr;
CPlatDisplaySurface* g_pPrimarySurface = nullptr;

int32_t CheckDirectDrawResult(int32_t result)
{
    if (result == DDERR_NODIRECTDRAWSUPPORT)
    {
        PlatMessageBox("Direct Draw Not Supported.(If you are in 16 color mode try switching to at "
                       "least 256 colors with the control panel)",
                       "DirectX", PLAT_MB_OK);
        std::exit(1);
    }
    return result;
}
