/*
 * Dials a host over a modem and joins its session. The dial runs inside one Process call:
 * DialModem loops over session searches and keeps the screen alive with nested frames, which enter
 * Process again while m_dialling is set. The nested calls, the search callback and the loop talk
 * through m_found, m_cancelled and m_failed; Cancel sets the first two, and m_found also ends the
 * loop when a host turns up. A successful join pushes the lobby. Enter loads the remembered
 * numbers and Exit saves them, unless m_keepFile says the file could not be read.
 */
#include "screens/ModemDialState.h"

#include "core/CoreDebug.h"
#include "core/CoreStateMachine.h"
#include "game/CoreNetPort.h"
#include "game/GameTexts.h"
#include "game/Lexavant2Application.h"
#include "game/NetworkEngine.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysTextEdit.h"
#include "screens/InterfaceStateIds.h"
#include "screens/NetworkSessionList.h"
#include "screens/Popup.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int16_t kModemMenu = 10;
constexpr int16_t kNumberListMenu = 11;
constexpr int16_t kNumberMenu = 12;
constexpr int16_t kPanelMenu = 13;
constexpr int16_t kLineCount = 4;
constexpr int16_t kTitle = 140;
constexpr int16_t kNumberItem = 1;
constexpr int16_t kModemNameItem = 1;
constexpr int16_t kModemListItem = 2;
constexpr int16_t kNumberListItem = 3;
constexpr int16_t kDialItem = 4;
constexpr int16_t kBackItem = 5;
constexpr int16_t kShownRowAttribute = 8;
constexpr uint32_t kIncompatibleText = 83;
constexpr uint32_t kRedialText = 434;
constexpr uint32_t kDefaultCaretColour = 0xFFFFFFFF;
constexpr const char* kDialingText = "Dialing...";
constexpr const char* kDamagedFileText =
    "The remembered phone numbers could not be read whole: \"PhoneNumbers.dat\" is damaged. "
    "It is left as it is; the numbers dialled now are not remembered.";

enum EPopupButton : int32_t
{
    POPUP_DIAL_AGAIN = 2,
    POPUP_DO_NOT_DIAL = 4,
    POPUP_CANCEL = 6,
};
} // namespace

CNetworkModemDialState::CNetworkModemDialState() : CNetworkSetupState(INTERFACE_MODEM_DIAL) {}

// Editing is begun only when the field lacks the focus, so a repeated call does not restart an
// edit under way.
void CNetworkModemDialState::FocusNumberField()
{
    if (!TextEditHasFocus(kNumberMenu, kNumberItem))
        BeginTextEdit(kNumberMenu, kNumberItem, -1, int16_t(CPhoneNumbers::kLongestNumber), -999,
                      nullptr, IsPhoneNumberChar);
}

void CNetworkModemDialState::ShowNumberRows()
{
    const uint32_t colour = ListRowColour(kNumberListMenu);
    ClearListRows(kNumberListMenu, -1);
    const std::vector<std::string> numbers = m_phoneNumbers.Shown();
    for (size_t k = 0; k < numbers.size(); ++k)
    {
        MenuListRow row;
        InitListRow(&row);
        row.m_owner = kNumberListMenu;
        row.m_rowKey8 = int16_t(k);
        row.m_rowColor = colour;
        std::strncpy(row.m_rowText, numbers[k].c_str(), sizeof row.m_rowText - 1);
        AddListRow(&row);
    }
    for (int16_t line = 1; line <= kLineCount; ++line)
        SetMenuItemText(kNumberListMenu, line, "");
    FillListItems(kNumberListMenu, kLineCount);
}

void CNetworkModemDialState::Enter(CCoreStateTransition*)
{
    ShowSetupMenuFile();
    ShowTitle(kTitle);
    m_modemIndex = FillModemRows(kModemMenu, kLineCount);
    m_found = m_cancelled = m_failed = false;
    std::string name;
    int16_t index = -1;
    SetMenuItemText(kPanelMenu, kModemNameItem, "");
    if (ModemRowOfLine(kModemMenu, 1, &name, &index))
        SetMenuItemText(kPanelMenu, kModemNameItem, name.c_str());
    ShowItem(kModemMenu, 0, false);
    ShowItem(kNumberListMenu, 0, false);
    ShowItem(kPanelMenu, 0, true);
    ShowItem(kNumberMenu, 0, true);
    // Dial stays hidden until Process sees a typed character or a number in the field.
    ShowItem(kPanelMenu, kDialItem, false);
    const CPhoneNumbers::EReadResult read = m_phoneNumbers.Load();
    m_keepFile = read == CPhoneNumbers::READ_DAMAGED || read == CPhoneNumbers::READ_UNREADABLE;
    if (m_keepFile)
    {
        CoreDebugPrint2("PhoneNumbers.dat", "CNetworkModemDialState::Enter damaged or unreadable");
        ShowSetupPopup(5, kDamagedFileText);
    }
    ShowNumberRows();
    FocusNumberField();
    SetCaretColor(kDefaultCaretColour);
}

// Runs one turn of the application's loop from inside a dial. The tick reaches Process again,
// which is how Cancel can be clicked while DialModem has not returned.
void CNetworkModemDialState::RunNestedFrame()
{
    CLexavant2_Application* application = ScreenApplication();
    if (!application)
        return;
    application->PumpMessage(0, 0);
    application->Tick();
    // The frame's click and key are taken once, as the outer loop would.
    application->PostFrame();
}

bool CNetworkModemDialState::ModemSessionCallback(const CoreNetSessionSettings* session,
                                                  int32_t index, void* state)
{
    // Each call first looks at m_cancelled, since Cancel may have run in a nested frame after the
    // previous call; false then asks for the search to stop.
    auto* screen = static_cast<CNetworkModemDialState*>(state);
    if (screen->m_cancelled)
        return false;
    // A null session with index -2 is taken as a sign that the search is still waiting, and is
    // used to run one frame.
    if (!session && index == -2)
    {
        RunNestedFrame();
        return true;
    }
    if (!session || index < 0)
        return true;
    const CNetworkEngine* network = ScreenNetworkEngine();
    // All three version numbers have to match: a host with 1, 2, 3 is refused by a machine with 1,
    // 2, 4. A missing network engine counts as a mismatch too.
    if (network && session->userData[0] == network->GetMajorVersion() &&
        session->userData[1] == network->GetMinorVersion() &&
        session->userData[2] == network->GetZoneVersion())
        screen->m_found = true;
    else
    {
        ShowSetupPopup(5, GetGameText(kIncompatibleText).c_str());
        screen->m_failed = true;
    }
    return true;
}

// m_found has to be false on entry, because a true value skips the search and goes straight to
// joining session 0. The result is true only when the search was not broken off and the join
// succeeded.
bool CNetworkModemDialState::DialModem()
{
    m_cancelled = false;
    CoreNetModemData data{};
    CNetworkEngine* network = ScreenNetworkEngine();
    if (!network || !CopyModemData(m_modemIndex, &data))
        return false;
    PutWideText(data.phone, std::size(data.phone), m_number);
    if (!network->SelectConnection(uint8_t(m_modemIndex), &data))
        return false;
    const CoreNetSessionSettings criteria = JoinableSessionCriteria();
    m_failed = false;
    // Nested Process calls look at this flag, so it has to be set before the first search and
    // cleared once the loop is over.
    m_dialling = true;
    bool searched = true;
    CLexavant2_Application* application = ScreenApplication();
    while (!m_found)
    {
        const uint32_t result = ScreenCoreNet().EnumSessions(
            &criteria, &CNetworkModemDialState::ModemSessionCallback, this);
        // An error, an incompatible host or the application quitting breaks off the search;
        // without the last test the loop would hold up the quit.
        if (result != CORENET_OK || m_failed || (application && application->IsQuitting()))
        {
            searched = false;
            break;
        }
        // A search that found no host keeps the screen alive before the next, so that Cancel
        // can end the dialling.
        if (!m_found)
            RunNestedFrame();
    }
    m_dialling = false;
    return searched && network->JoinSession(0);
}

// During a dial this runs in a nested frame with DialModem still on the stack, so it cannot leave
// the loop itself: m_found ends the loop, and m_cancelled stops the callback and tells
// HandlePopupResult why the dial ended.
void CNetworkModemDialState::Cancel()
{
    m_found = true;
    m_cancelled = true;
    CoreNetModemData data{};
    // An empty number ends the call.
    if (CNetworkEngine* network = ScreenNetworkEngine();
        network && CopyModemData(m_modemIndex, &data))
    {
        PutWideText(data.phone, std::size(data.phone), "");
        network->SelectConnection(uint8_t(m_modemIndex), &data);
    }
    ShowPopup(POPUP_DIAL_AGAIN, POPUP_DO_NOT_DIAL, GetGameText(kRedialText).c_str(), 1, 0,
              kPopupKeepPlace, kPopupKeepPlace);
}

void CNetworkModemDialState::HandlePopupResult(CCoreStateMachine* machine)
{
    switch (PopupResult(m_menuId, m_itemId))
    {
    case POPUP_CANCEL:
        ForgetItem();
        Cancel();
        break;
    case POPUP_DIAL_AGAIN:
        // Cancel left m_found set, which would make DialModem skip its search, so the flags are
        // cleared before the redial.
        m_found = m_cancelled = m_failed = false;
        ShowSetupPopup(POPUP_CANCEL, kDialingText);
        ForgetItem();
        if (DialModem())
            PushLobby(machine, false);
        else if (m_cancelled)
            ShowPopup(POPUP_DIAL_AGAIN, POPUP_DO_NOT_DIAL, GetGameText(kRedialText).c_str(), 1, 0,
                      kPopupKeepPlace, kPopupKeepPlace);
        m_found = m_failed = false;
        break;
    case POPUP_DO_NOT_DIAL:
        m_found = m_failed = false;
        ForgetItem();
        break;
    default:
        break;
    }
}

void CNetworkModemDialState::Dial(CCoreStateMachine* machine)
{
    PlayScreenSound("PopupButton");
    if (GetMenuItemText(kNumberMenu, kNumberItem, m_number, sizeof m_number) == 0)
        return;
    // An empty number would wait for a call instead of dialling.
    if (m_number[0] == 0)
        return;
    // Remembered before dialling, so a number that does not get through is kept as well.
    RememberPhoneNumber(m_number);
    ShowSetupPopup(POPUP_CANCEL, kDialingText);
    if (DialModem())
        PushLobby(machine, false);
}

void CNetworkModemDialState::OnClick(CCoreStateMachine* machine)
{
    std::string text;
    int16_t index = -1;
    if (m_menuId == kModemMenu && m_itemId >= 1 && m_itemId <= kLineCount)
    {
        if (ModemRowOfLine(kModemMenu, m_itemId, &text, &index))
        {
            SetMenuItemText(kPanelMenu, kModemNameItem, text.c_str());
            m_modemIndex = index;
            ShowItem(kModemMenu, 0, false);
            ShowItem(kNumberMenu, 0, true);
            PlayScreenSound("PopupButton");
        }
    }
    else if (m_menuId == kNumberListMenu && m_itemId >= 1 && m_itemId <= kLineCount)
    {
        // The attribute gives the number of the row this line shows at the moment; a value of 0 or
        // less is treated as an empty line.
        int16_t shown = 0;
        GetMenuAttribute(kNumberListMenu, m_itemId, kShownRowAttribute, &shown);
        if (const MenuListRow* row = shown > 0 ? FindListRow(kNumberListMenu, shown) : nullptr)
        {
            SetMenuItemText(kNumberMenu, kNumberItem, row->m_rowText);
            ShowItem(kNumberListMenu, 0, false);
            PlayScreenSound("PopupButton");
        }
    }
    else if (m_menuId == kNumberMenu)
    {
        ShowItem(kNumberMenu, 0, true);
        FocusNumberField();
    }
    else if (m_menuId == kPanelMenu && m_itemId == kModemListItem)
    {
        // The modem list and the number field are shown in turn: opening the one hides the other,
        // and picking a modem above brings the field back.
        const bool open = !IsItemShown(kModemMenu, 0);
        ShowItem(kModemMenu, 0, open);
        ShowItem(kNumberMenu, 0, !open);
        PlayScreenSound("PopupButton");
    }
    else if (m_menuId == kPanelMenu && m_itemId == kNumberListItem)
    {
        ShowItem(kNumberListMenu, 0, !IsItemShown(kNumberListMenu, 0));
        PlayScreenSound("PopupButton");
    }
    else if (m_menuId == kPanelMenu && m_itemId == kDialItem)
        Dial(machine);
    else if (m_menuId == kPanelMenu && m_itemId == kBackItem)
    {
        ShowItem(kModemMenu, 0, false);
        ShowItem(kNumberListMenu, 0, false);
        PlayScreenSound("PopupButton");
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
    }
    ForgetItem();
}

void CNetworkModemDialState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    // Inside a dial's frames only its Cancel counts: a second dial or leaving the screen
    // would pull the running one from under it.
    if (m_dialling)
    {
        if (!LeftButtonReleased())
            return;
        if (PopupResult(m_menuId, m_itemId) == POPUP_CANCEL)
            Cancel();
        ForgetItem();
        return;
    }
    if (LeftButtonReleased())
    {
        HandlePopupResult(machine);
        OnClick(machine);
    }
    if (CharacterTyped() != 0)
        ShowItem(kPanelMenu, kDialItem, true);
    char number[sizeof m_number] = {};
    // m_number is replaced only by a non-empty text, so clearing the field keeps the last number
    // in it. Both buffers have the size of m_number, which the copy relies on.
    if (GetMenuItemText(kNumberMenu, kNumberItem, number, sizeof number) != 0 && number[0] != 0)
    {
        std::memcpy(m_number, number, sizeof m_number);
        ShowItem(kPanelMenu, kDialItem, true);
    }
}

void CNetworkModemDialState::Exit(CCoreStateMachine*)
{
    // A failed save is only logged; the screen closes all the same.
    if (!m_keepFile && !m_phoneNumbers.Save())
        CoreDebugPrint2("PhoneNumbers.dat", "CNetworkModemDialState::Exit cannot be written");
    ShowItem(kPanelMenu, 0, false);
    ShowItem(kNumberMenu, 0, false);
}
