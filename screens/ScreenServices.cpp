#include "screens/ScreenServices.h"

#include "core/CoreApplication.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "game/SoundEventHandler.h"
#include "guisys/GuiSysAttributes.h"

CLexavant2_Application* ScreenApplication()
{
    return dynamic_cast<CLexavant2_Application*>(g_pApplication);
}

CCoreApplication* ScreenCoreApplication()
{
    return dynamic_cast<CCoreApplication*>(g_pApplication);
}

CPlaySurface* ScreenPlaySurface()
{
    CLexavant2_Application* application = ScreenApplication();
    return application ? &application->GetPlaySurface() : nullptr;
}

COrvexGameEventHandler* ScreenGameHandler()
{
    CLexavant2_Application* application = ScreenApplication();
    return application ? application->GetGameHandler() : nullptr;
}

CAbstractOrvexEventHandler* ScreenActiveHandler()
{
    CLexavant2_Application* application = ScreenApplication();
    if (!application)
        return nullptr;
    if (CAbstractOrvexEventHandler* school = application->GetSchoolHandler())
        return school;
    return application->GetGameHandler();
}

namespace
{
bool MouseFlag(uint32_t flag)
{
    CCoreApplication* application = ScreenCoreApplication();
    return application && application->GetMouse().GetFlag(flag) != 0;
}

int16_t Attribute(int16_t menuId, int16_t itemId, int16_t code)
{
    int16_t value = 0;
    GetMenuAttribute(menuId, itemId, code, &value);
    return value;
}
} // namespace

bool LeftButtonReleased()
{
    return MouseFlag(CCoreMouse::LEFT_UP);
}

bool RightButtonReleased()
{
    return MouseFlag(CCoreMouse::RIGHT_UP);
}

bool MiddleButtonReleased()
{
    return MouseFlag(CCoreMouse::MIDDLE_UP);
}

uint8_t KeyWentDown()
{
    CCoreApplication* application = ScreenCoreApplication();
    return application ? application->GetKeyboard().GetLastScanCode() : 0;
}

uint8_t CharacterTyped()
{
    CCoreApplication* application = ScreenCoreApplication();
    return application ? application->GetKeyboard().GetLastChar() : 0;
}

void PlayScreenSound(const char* name)
{
    if (CLexavant2_Application* application = ScreenApplication())
        if (CSoundEventHandler* sounds = application->GetSoundEvents())
            sounds->PlaySoundEvent(name);
}

bool ScreenItemRect(int16_t menuId, int16_t itemId, int32_t* x, int32_t* y, int32_t* width,
                    int32_t* height)
{
    int16_t shown = 0;
    if (!GetMenuAttribute(menuId, itemId, 0, &shown))
        return false;
    // A framed button lies where its frame is: its icon is drawn on the frame, wherever the
    // icon's own header places it.
    const int16_t type = Attribute(menuId, itemId, 10);
    const bool framed = type == 60 || type == 61;
    const bool picture = !framed && Attribute(menuId, itemId, 23) > 0;
    *x = Attribute(menuId, itemId, picture ? 21 : 12);
    *y = Attribute(menuId, itemId, picture ? 22 : 13);
    *width = Attribute(menuId, itemId, picture ? 23 : 14);
    *height = Attribute(menuId, itemId, picture ? 24 : 15);
    return true;
}
