/*
 * Shows a help text as wrapped list rows and leaves by asking the state machine to pop this
 * screen. Enter builds the menus first and then fills the list. If that fails it opens a message
 * box and sets m_popupOpen, which Process checks on later passes. The box, the escape key and the
 * back item all end in the same pop request, and Exit empties the list before unloading the menus.
 */
#include "screens/HelpState.h"

#include "core/CoreFilePaths.h"
#include "core/CoreStateMachine.h"
#include "core/LocalizationTable.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysLifeCycle.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysWrappedRows.h"
#include "screens/InterfaceStateIds.h"
#include "screens/Popup.h"
#include "screens/ScreenServices.h"
#include "screens/ScreenTextFile.h"

#include <string>

namespace
{
constexpr int16_t kOwnMenu = 2;
constexpr int16_t kListItem = 1;
constexpr int16_t kListLines = 11;
constexpr int16_t kBackItem = 25;
constexpr uint32_t kMissingHelpText = 427;
constexpr int32_t kOkButton = 5;
constexpr uint8_t kHelpTextStyle = 3;
} // namespace

CInterfaceHelpState::CInterfaceHelpState() : CMenuScreenState(INTERFACE_HELP, "Help.mnu") {}

void CInterfaceHelpState::Enter(CCoreStateTransition*)
{
    ShowScreenMenu();
    m_popupOpen = false;
    ProcessMenus();
    if (!LoadHelpText())
    {
        ShowPopup(kOkButton, 0, GetLocalizedString(kMissingHelpText, 0), kHelpTextStyle, 0,
                  kPopupKeepPlace, kPopupKeepPlace);
        m_popupOpen = true;
    }
}

bool CInterfaceHelpState::LoadHelpText()
{
    char folder[CORE_MAX_PATH] = "";
    // An empty folder name counts as a failure too, because the path would otherwise become
    // "/help.dat" at the root of the file system.
    if (!GetFolderPath(folder, CORE_FOLDER_DATA, false) || !folder[0])
        return false;
    const std::string path = std::string(folder) + "/help.dat";
    std::string text;
    if (!ReadScreenTextFile(path.c_str(), &text))
        return false;
    // Both values start at 0 so that the rows get a defined colour and attribute even if the menu
    // supplies none.
    uint32_t colour = 0;
    int16_t attribute = 0;
    GetMenuItemValue(kOwnMenu, kListItem, 25, &colour);
    GetMenuAttribute(kOwnMenu, kListItem, 26, &attribute);
    // The old rows go before the new ones are added, so a second load replaces the text instead of
    // extending it.
    ClearListRows(kOwnMenu, -1);
    AddWrappedTextRows(kOwnMenu, kListItem, kListLines, colour, uint16_t(attribute), text.c_str(),
                       1);
    return true;
}

void CInterfaceHelpState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    if (m_popupOpen && PopupResult(m_menuId, m_itemId) == kOkButton)
    {
        // Clearing the flag here keeps a later pass from answering the same box again.
        m_popupOpen = false;
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
    }
    // This test comes before the mouse test, so the key also works in a pass without a button
    // release.
    if (EscapeWentDown())
    {
        PlayScreenSound("PopupButton");
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
        return;
    }
    if (!LeftButtonReleased() || m_menuId != kOwnMenu)
        return;
    if (m_itemId == kBackItem)
    {
        PlayScreenSound("PopupButton");
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
    }
    ForgetItem();
}

void CInterfaceHelpState::Exit(CCoreStateMachine*)
{
    ClearListRows(kOwnMenu, -1);
    UnloadMenus();
}
