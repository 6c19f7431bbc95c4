/*
 * Finds the running application's in-game interface; the dynamic_cast yields null for an interface
 * of another type.
 */
#include "screens/GameInterface.h"

#include "game/Lexavant2Application.h"
#include "screens/ScreenServices.h"

CGameInterface::CGameInterface() = default;

CGameInterface* ScreenGameInterface()
{
    CLexavant2_Application* application = ScreenApplication();
    return application ? dynamic_cast<CGameInterface*>(application->GetGameInterface()) : nullptr;
}
