/*
 * Shows the version numbers on a menu and waits to be dismissed. Enter formats the text once and
 * puts it into the menu; Process then polls input until a left release or a key asks the state
 * machine to pop the state, and Exit closes the menu.
 */
#include "screens/AboutState.h"

#include "core/CoreAppInitRecord.h"
#include "core/CoreApplication.h"
#include "core/CoreFormat.h"
#include "core/CoreStateMachine.h"
#include "core/LocalizationTable.h"
#include "guisys/GuiSysItemCalls.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenServices.h"

namespace
{
constexpr uint32_t kVersionText = 67;
constexpr int16_t kVersionItem = 1;
// The version text keeps to 79 characters, however the language file words it.
constexpr uint32_t kVersionBytes = 80;
} // namespace

CInterfaceAboutState::CInterfaceAboutState() : CMenuScreenState(INTERFACE_ABOUT, "About.mnu") {}

void CInterfaceAboutState::Enter(CCoreStateTransition*)
{
    ShowScreenMenu();
    // Shown when there is no application to ask: 1, 0 and 1.
    uint32_t major = 1, minor = 0, zone = 1;
    if (CCoreApplication* application = ScreenCoreApplication())
    {
        const CCoreAppInitRecord& settings = application->GetSettings();
        major = settings.m_majorVersion;
        minor = settings.m_minorVersion;
        zone = settings.m_zoneVersion;
    }
    char text[kVersionBytes];
    // The localized text is the format string and must take three int32_t values in this order.
    CoreFormat(text, sizeof text, GetLocalizedString(kVersionText, 0), int32_t(major),
               int32_t(minor), int32_t(zone));
    SetMenuItemText(2, kVersionItem, text);
    ProcessMenus();
}

void CInterfaceAboutState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    // The release counts wherever the pointer is, as no item is checked.
    if (LeftButtonReleased() || KeyWentDown() != 0)
    {
        PlayScreenSound("PopupButton");
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
        ForgetItem();
    }
    else if (RightButtonReleased())
        ForgetItem();
}

void CInterfaceAboutState::Exit(CCoreStateMachine* machine)
{
    CloseStateMenu(machine);
}
