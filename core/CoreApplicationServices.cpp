/*
 * Defines the one global pointer through which the application object is reached.
 */
#include "core/CoreApplicationServices.h"

ICoreApplicationServices* g_pApplication = nullptr;
