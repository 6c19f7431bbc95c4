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
};

// The process's application object, null while there is none.
extern ICoreApplicationServices* g_pApplication;
