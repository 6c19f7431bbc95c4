/*
 * Serves both the IPX and the TCP/IP host screens with one class; the layout given at construction
 * holds the state id and the menu and item numbers in which they differ. Process copies the name
 * field into m_sessionName each frame and offers the Host button while it has text. Enter or the
 * button then leads to Host, which pushes the lobby only if the engine accepts the session.
 */
#include "screens/NetworkHostState.h"

#include "core/CoreStateMachine.h"
#include "game/NetworkEngine.h"
#include "guisys/GuiSysItemCalls.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

namespace
{
constexpr int16_t kNameItem = 1;
// Stays below the 64 bytes of m_sessionName, which receives the text.
constexpr int16_t kNameLength = 60;
constexpr uint8_t kEnterCharacter = 13;
} // namespace

CNetworkHostState::CNetworkHostState(const SLayout& layout)
    : CNetworkSetupState(layout.state), m_layout(layout)
{
}

CNetworkHostState* CNetworkHostState::NewIpx()
{
    // In the order of SLayout: title 29, menu 3, no address item, Host on item 2 and Cancel on
    // item 3. The caller owns the new object.
    return new CNetworkHostState({INTERFACE_NETWORK_HOST_IPX, 29, 3, 0, 2, 3});
}

CNetworkHostState* CNetworkHostState::NewTcpIp()
{
    return new CNetworkHostState({INTERFACE_NETWORK_HOST_TCPIP, 39, 4, 2, 3, 4});
}

void CNetworkHostState::Enter(CCoreStateTransition*)
{
    ShowSetupMenuFile();
    ShowTitle(m_layout.title);
    ShowItem(m_layout.menu, 0, true);
    SetMenuItemText(m_layout.menu, kNameItem, "");
    // Item 0 means the layout has no address line. The IPX screen's Host button is hidden by
    // Process, which finds the name empty.
    if (m_layout.addressItem != 0)
    {
        SetMenuItemText(m_layout.menu, m_layout.addressItem, "");
        ShowItem(m_layout.menu, m_layout.hostItem, false);
        if (!LocalAddressText().empty())
            SetMenuItemText(m_layout.menu, m_layout.addressItem, LocalAddressText().c_str());
    }
    FocusTextBox(uint16_t(m_layout.menu), uint16_t(kNameItem), kNameLength);
}

bool CNetworkHostState::Host(CCoreStateMachine* machine)
{
    CNetworkEngine* network = ScreenNetworkEngine();
    // A refused host leaves the screen as it is, to try again.
    if (!network || !network->HostSession(m_sessionName))
        return false;
    PushLobby(machine, true);
    return true;
}

void CNetworkHostState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    GetMenuItemText(m_layout.menu, kNameItem, m_sessionName, sizeof m_sessionName);
    if (m_sessionName[0] != 0)
    {
        ShowItem(m_layout.menu, m_layout.hostItem, true);
        // After a successful start the frame ends here, so a click in the same frame cannot host a
        // second time or cancel.
        if (CharacterTyped() == kEnterCharacter && Host(machine))
            return;
    }
    else
        ShowItem(m_layout.menu, m_layout.hostItem, false);
    if (!LeftButtonReleased() || m_menuId != m_layout.menu)
        return;
    if (m_itemId == m_layout.hostItem)
    {
        PlayScreenSound("PopupButton");
        GetMenuItemText(m_layout.menu, kNameItem, m_sessionName, sizeof m_sessionName);
        if (m_sessionName[0] != 0)
            Host(machine);
        ForgetItem();
    }
    else if (m_itemId == m_layout.cancelItem)
    {
        PlayScreenSound("PopupButton");
        // Comes before the pop, so the connection is reselected by the time the choice screen is
        // entered.
        if (CNetworkEngine* network = ScreenNetworkEngine())
            network->ReselectConnection();
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
        ForgetItem();
    }
}

void CNetworkHostState::Exit(CCoreStateMachine*)
{
    ShowItem(m_layout.menu, 0, false);
}
