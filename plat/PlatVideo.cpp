/*
 * Shares SDL's video subsystem among its users through a holder count and builds the memory
 * display to the desktop's size. The first holder starts video and the last one stops it, so each
 * successful acquire needs one release. The headless switches live in environment variables, where
 * PlatIsHeadless looks them up again on each call.
 */
#include "plat/PlatVideo.h"

#include "plat/PlatDisplay.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
uint32_t s_videoHolders = 0;

bool EnvironmentIs(const char* name, const char* value)
{
    const char* set = std::getenv(name);
    return set && std::strcmp(set, value) == 0;
}
} // namespace

bool PlatIsHeadless()
{
    return EnvironmentIs("LEXAVANT_HEADLESS", "1") || EnvironmentIs("SDL_VIDEODRIVER", "dummy");
}

void PlatUseHeadless()
{
    setenv("LEXAVANT_HEADLESS", "1", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

bool PlatAcquireVideo()
{
    if (s_videoHolders == 0)
    {
        // The main loop takes input at its own pace and presents without waiting for the
        // vertical blank; a click into the window both activates it and counts, as on Windows.
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // The count grows only after a successful start, so a failed call needs no release and the
        // next one tries again.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return false;
    }
    ++s_videoHolders;
    return true;
}

void PlatReleaseVideo()
{
    if (s_videoHolders == 0)
        return;
    if (--s_videoHolders == 0)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void PlatDesktopSize(uint32_t* width, uint32_t* height)
{
    uint32_t w = 0;
    uint32_t h = 0;
    // Holding video just for the query lets this work before a window exists, and stops it again
    // if nobody else holds it.
    if (PlatAcquireVideo())
    {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
        {
            w = uint32_t(mode.w);
            h = uint32_t(mode.h);
        }
        PlatReleaseVideo();
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
}

int32_t PlatDirectDrawCreate(CPlatDisplay** out)
{
    if (!out)
        return PLAT_DISPLAY_INVALID_PARAMS;
    *out = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    PlatDesktopSize(&width, &height);
    // PlatDesktopSize reports failure as 0 x 0, and *out then stays null.
    if (width == 0 || height == 0)
        return PLAT_DISPLAY_NO_DEVICE;
    *out = new (std::nothrow) CPlatDisplay(width, height);
    return *out ? DD_OK : PLAT_DISPLAY_OUT_OF_MEMORY;
}
