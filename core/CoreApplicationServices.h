#pragma once

#include "core/CoreString.h"

#include <cstdint>

// What the engine's foundation asks of the application object. The application shell
// implements it and the game overrides parts of it; tests fake it.
class ICoreApplicationServices
{
public:
    virtual ~ICoreApplicationServices() = default;

    // Keeps sound, movies, screen and mouse alive during long operations.
    virtual void ServiceSubsystems(uint8_t sound, uint8_t video, uint8_t screen, uint8_t mouse) = 0;

    // The registry key path of the settings (below the local-machine root).
    virtual CCoreString GetRegistryKeyPath() = 0;

    // Takes at most one queued window message in the range [first, last] (0, 0: any) and
    // dispatches it; the window procedure's answer, 0 when nothing was queued.
    virtual intptr_t PumpMessage(uint32_t first, uint32_t last) = 0;

    // Set, the main loop ends after this frame.
    virtual void SetQuit(uint8_t quit) = 0;

    // While the program is not in the foreground: nothing is rendered, no movie or sound is
    // served.
    virtual uint8_t IsSuspended() const = 0;
};

// The process's application object, null while there is none.
extern ICoreApplicationServices* g_pApplication;
