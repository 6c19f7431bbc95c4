/*
 * Gives the screens short ways to the running application, its input, its sounds and the placement
 * of menu items. The application is looked up anew through g_pApplication at each use and nothing
 * is kept, so the functions follow its creation and removal. When it is missing or of another
 * type, the pointer functions return null and the input functions false or 0, and callers have to
 * check the pointers.
 */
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
    // Points into the application, which keeps ownership. A surface that is present may still lack
    // its board or its rack, so those need their own checks.
    return application ? &application->GetPlaySurface() : nullptr;
}

COrvexGameEventHandler* ScreenGameHandler()
{
    CLexavant2_Application* application = ScreenApplication();
    return application ? application->GetGameHandler() : nullptr;
}

uint32_t QuitQuestionText()
{
    constexpr uint32_t kQuitText = 430;
    constexpr uint32_t kQuitNetworkGameText = 436;
    const COrvexGameEventHandler* game = ScreenGameHandler();
    // All three conditions count: once a network game is over, its type alone no longer selects
    // the network question.
    return game && game->IsGameInProgress() && game->GetGameType() == kGameTypeNetwork
               ? kQuitNetworkGameText
               : kQuitText;
}

CAbstractOrvexEventHandler* ScreenActiveHandler()
{
    CLexavant2_Application* application = ScreenApplication();
    if (!application)
        return nullptr;
    // A school handler takes precedence for as long as it exists, even if there is a game handler
    // too.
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

// Gives 0 when the call sets no value.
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

bool EscapeWentDown()
{
    constexpr uint8_t kEscapeScanCode = 1;
    return KeyWentDown() == kEscapeScanCode;
}

uint8_t CharacterTyped()
{
    CCoreApplication* application = ScreenCoreApplication();
    return application ? application->GetKeyboard().GetLastChar() : 0;
}

void PlayScreenSound(const char* name)
{
    // Without an application or a sound handler the request is dropped silently.
    if (CLexavant2_Application* application = ScreenApplication())
        if (CSoundEventHandler* sounds = application->GetSoundEvents())
            sounds->PlaySoundEvent(name);
}

bool ScreenItemRect(int16_t menuId, int16_t itemId, int32_t* x, int32_t* y, int32_t* width,
                    int32_t* height)
{
    // The call's success is what counts, not the value, so a hidden item still gets its rectangle.
    // On failure the outputs stay untouched. Attribute 14 is the placed width: above 0, attributes
    // 12 to 15 are used, otherwise 21 to 24.
    int16_t shown = 0;
    if (!GetMenuAttribute(menuId, itemId, 0, &shown))
        return false;
    // The placement follows an item moved by its override; labels have none, only a picture.
    const bool placed = Attribute(menuId, itemId, 14) > 0;
    *x = Attribute(menuId, itemId, placed ? 12 : 21);
    *y = Attribute(menuId, itemId, placed ? 13 : 22);
    *width = Attribute(menuId, itemId, placed ? 14 : 23);
    *height = Attribute(menuId, itemId, placed ? 15 : 24);
    return true;
}
