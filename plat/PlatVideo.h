#pragma once

#include <cstdint>

class CPlatDisplay;

// Nobody watches: LEXAVANT_HEADLESS=1, or SDL's dummy video driver. Message boxes then go to
// standard error and the log instead of waiting for a person.
bool PlatIsHeadless();

// Makes this process headless, with the window system's dummy video and audio drivers; called
// before the window system starts.
void PlatUseHeadless();

// The window system's video service, started while one holder needs it. False when there is no
// display to open.
bool PlatAcquireVideo();
void PlatReleaseVideo();

// The desktop the windows live on; 0 x 0 without a display.
void PlatDesktopSize(uint32_t* width, uint32_t* height);

// The display device on the desktop: the memory display sized as the desktop, 16-bit RGB565.
// The window that takes the display's cooperative level shows its primary surface.
// PLAT_DISPLAY_NO_DEVICE when there is no display.
int32_t PlatDirectDrawCreate(CPlatDisplay** out);
