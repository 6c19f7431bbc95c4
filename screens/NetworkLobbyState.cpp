/*
 * Keeps the lobby's menus in step with the network engine and turns clicks and typing into engine
 * calls. A Process call first rebuilds the seats if the engine reports a change, then handles
 * menus, clicks, the remove-mode hover and the chat entry. RefreshPlayerStats sets m_seatCount,
 * which the host controls and seat removal rely on, so it has to run before UpdateHostControls.
 * Removing a player takes two steps that share m_removeMode and m_highlightedSeat: the hover picks
 * the seat and a later click removes it. Chat comes from the engine through AddChatLine, which is
 * why the screen registers itself in its constructor.
 */
#include "screens/NetworkLobbyState.h"

#include "core/CoreApplication.h"
#include "core/CoreStateMachine.h"
#include "game/CoreNetPort.h"
#include "game/GameTexts.h"
#include "game/OrvexGameEventHandler.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysHitTests.h"
#include "guisys/GuiSysItemBehaviours.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysTextEdit.h"
#include "plat/PlatClock.h"
#include "screens/ChatHistory.h"
#include "screens/InterfaceStateIds.h"
#include "screens/Popup.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

#include <cstdlib>

namespace
{
constexpr int16_t kChatEntryMenu = 2;
constexpr int16_t kChatEntryItem = 1;
constexpr int16_t kSeatMenu = 3;
constexpr int16_t kChatMenu = 4;
constexpr int16_t kChatLines = 3;
constexpr int16_t kChatLength = 128;
// A seat takes one name item and four pairs of label and number. Seat 0 has items 1 to 9 and seat
// 3 has items 28 to 36, so the seats end just below ITEM_LEAVE.
constexpr int16_t kSeatItems = 9;
// Items 41 to 44 are the highlights of seats 0 to 3. The status item follows at 45, and
// RemoveHighlightedSeat clears both in one loop, so these numbers must stay adjacent.
constexpr int16_t kFirstHighlight = 41;
constexpr int16_t kStatusItem = 45;
constexpr int16_t kHighlightFrame = 73;
constexpr int16_t kHostStatusFrame = 31;
constexpr int16_t kRemoveModeFrame = 17;
constexpr uint8_t kEnterCharacter = 13;
constexpr uint16_t kMaxNodesFlag = 4;
constexpr uint32_t kVersionChatText = 84;
constexpr uint32_t kVersionPopupText = 85;
// Used both as the shortest wait and as the random span on top of it, so leaving takes 1000 to
// 1999 ms.
constexpr uint32_t kLeaveWaitMs = 1000;

enum ELobbyItem : int16_t
{
    ITEM_LEAVE = 37,
    ITEM_PREFERENCES = 38,
    ITEM_START = 39,
    ITEM_REMOVE = 40,
};

constexpr uint32_t kSeatLabels[4] = {18, 19, 20, 21};

} // namespace

CNetworkLobbyState::CNetworkLobbyState() : CNetworkSetupState(INTERFACE_NETWORK_LOBBY)
{
    m_menuFile = "NetworkLobby.mnu";
    // The engine is remembered so that the destructor can tell whether it is still the one the
    // screens use.
    m_registeredWith = ScreenNetworkEngine();
    if (m_registeredWith)
        m_registeredWith->SetLobbyScreen(this);
}

CNetworkLobbyState::~CNetworkLobbyState()
{
    // The kept pointer is only called when it is still the current engine; after a change of
    // engine it may no longer point to a live object.
    if (m_registeredWith && ScreenNetworkEngine() == m_registeredWith)
        m_registeredWith->SetLobbyScreen(nullptr);
}

// A local id of UINT32_MAX never counts as the host, even if the host id holds the same value.
// Outside a session the answer is false too.
bool CNetworkLobbyState::IsBeingHost() const
{
    const CNetworkEngine* network = ScreenNetworkEngine();
    return network && network->IsInSession() && network->GetLocalNodeId() != UINT32_MAX &&
           network->GetLocalNodeId() == network->GetHostNodeId();
}

void CNetworkLobbyState::Enter(CCoreStateTransition*)
{
    ShowSetupMenuFile();
    COrvexGameEventHandler* game = ScreenGameHandler();
    if (game && game->GetOption(OPTION_AUTO_CHALLENGE))
        game->SetAutoChallenge(0);
    // The seats are counted before the host controls are chosen, since those loop over
    // m_seatCount.
    RefreshPlayerStats();
    UpdateHostControls();
    ShowItem(kSeatMenu, ITEM_PREFERENCES, true);
    for (int16_t menu : {kSeatMenu, kChatMenu, kChatEntryMenu})
        ShowItem(menu, 0, true);
    for (int16_t seat = 0; seat < 4; ++seat)
        ShowItemFrame(kSeatMenu, int16_t(kFirstHighlight + seat), -1);
    // The chat menu is emptied and filled again from the history, which also holds lines that came
    // while another screen was up. The count kept in m_chatRows is handed on to AddChatRows later.
    ClearListRows(kChatMenu, -1);
    FillListItemsFromEnd(kChatMenu, kChatLines);
    m_chatRows = ScreenChatHistory().ShowIn(kChatMenu, kChatLines);
    RestartChatEntry();
    if (IsBeingHost())
        SetItemBaseFrame(kSeatMenu, kStatusItem, kHostStatusFrame);
}

void CNetworkLobbyState::RestartChatEntry()
{
    SetMenuItemText(kChatEntryMenu, kChatEntryItem, "");
    if (!TextEditHasFocus(kChatEntryMenu, kChatEntryItem))
        FocusTextBox(kChatEntryMenu, kChatEntryItem, kChatLength);
}

void CNetworkLobbyState::RefreshPlayerStats()
{
    // All 36 seat items are blanked first, because the loop below writes only occupied seats and a
    // departed player's figures would otherwise stay.
    for (int16_t item = 1; item <= 4 * kSeatItems; ++item)
        SetMenuItemText(kSeatMenu, item, "");
    NetworkLog("CNetworkLobbyState::RefreshPlayerStats", "CurrentNumPlayers = %d", m_seatCount);
    COrvexGameEventHandler* game = ScreenGameHandler();
    CNetworkEngine* network = ScreenNetworkEngine();
    m_seatCount = 0;
    // Seats are counted from 0 up to the first missing entry, so the player list is taken to have
    // no gaps.
    while (game && m_seatCount < kGameSetupSeats && game->GetPlayerListEntry(m_seatCount))
        ++m_seatCount;
    for (int32_t seat = 0; game && seat < m_seatCount; ++seat)
    {
        const CGameSetupSeat& entry = game->GetNextGameSetup().m_seats[seat];
        // A seat without a name stays blank but still counts in m_seatCount.
        if (entry.m_name[0] == 0)
            continue;
        // For seat 2 the name goes to item 19, the labels to 20, 22, 24 and 26, and the numbers to
        // 21, 23, 25 and 27.
        const int16_t first = int16_t(seat * kSeatItems + 1);
        SetMenuItemText(kSeatMenu, first, entry.m_name);
        for (int16_t figure = 0; figure < 4; ++figure)
        {
            SetMenuItemText(kSeatMenu, int16_t(first + 1 + 2 * figure),
                            GetGameText(kSeatLabels[figure]).c_str());
            ShowItemNumber(kSeatMenu, int16_t(first + 2 + 2 * figure), entry.m_statistics[figure]);
        }
        // The own seat is found by node id; chat is sent under this number.
        if (network && entry.m_node == network->GetLocalNodeId())
            m_ownSeat = seat;
    }
}

void CNetworkLobbyState::UpdateHostControls()
{
    // Both states are read before ShowHostControls changes them, since only a button going from
    // shown to hidden needs the menu drawn again.
    const bool startShown = IsItemShown(kSeatMenu, ITEM_START);
    const bool removeShown = IsItemShown(kSeatMenu, ITEM_REMOVE);
    ShowHostControls();
    // A hidden button draws nothing: the menu is drawn again without it, and the chat's
    // menus over it after it.
    if ((startShown && !IsItemShown(kSeatMenu, ITEM_START)) ||
        (removeShown && !IsItemShown(kSeatMenu, ITEM_REMOVE)))
    {
        RefreshMenu(kSeatMenu, GUISYS_REFRESH_EVERY_ITEM);
        RedrawMenusAbove(kSeatMenu);
    }
}

// Start needs at least one remote player and a compatible version on every seat that is not AI. A
// machine that is not the host gets neither button.
void CNetworkLobbyState::ShowHostControls()
{
    CNetworkEngine* network = ScreenNetworkEngine();
    COrvexGameEventHandler* game = ScreenGameHandler();
    if (!IsBeingHost() || !network || !game)
    {
        ShowItem(kSeatMenu, ITEM_START, false);
        ShowItem(kSeatMenu, ITEM_REMOVE, false);
        return;
    }
    bool remote = false;
    int32_t failing = -1;
    for (int32_t seat = 0; seat < m_seatCount; ++seat)
    {
        const CGameSetupSeat& entry = game->GetNextGameSetup().m_seats[seat];
        if (entry.m_kind == PT_REMOTE)
            remote = true;
        // The last incompatible seat wins: with seats 1 and 3 failing, the popup and the chat line
        // name the player in seat 3.
        if (entry.m_kind != PT_AI && !network->IsNodeVersionCompatible(entry.m_node))
            failing = seat;
    }
    if (remote)
    {
        ShowItem(kSeatMenu, ITEM_START, failing < 0);
        // The change is still marked here because Process clears it only after UpdateHostControls.
        // Clearing it earlier would stop the host from sending the new setup to the others.
        if (network->AreSeatsChanged())
        {
            network->BroadcastSetupState();
            network->SendGameOptions();
        }
        if (failing >= 0)
        {
            const char* name = game->GetNextGameSetup().m_seats[failing].m_name;
            ShowSetupPopup(5, FormatGameText(kVersionPopupText, name).c_str());
            // 0xFFFF stands in as the sender while the own seat is not known.
            network->SendChat(FormatGameText(kVersionChatText, name).c_str(),
                              uint16_t(m_ownSeat < 0 ? 0xFFFF : m_ownSeat));
        }
    }
    else
        ShowItem(kSeatMenu, ITEM_START, false);
    // Remove needs a second seat and is hidden while remove mode is already on.
    ShowItem(kSeatMenu, ITEM_REMOVE, m_seatCount > 1 && !m_removeMode);
    SetItemBaseFrame(kSeatMenu, kStatusItem, kHostStatusFrame);
}

void CNetworkLobbyState::Process(CCoreStateMachine* machine)
{
    if (CNetworkEngine* network = ScreenNetworkEngine(); network && network->AreSeatsChanged())
    {
        RefreshPlayerStats();
        UpdateHostControls();
        // Taken last, since ShowHostControls reads the same mark to decide whether to broadcast.
        network->TakeSeatsChanged();
    }
    ProcessMenus();
    // Clicks come before the hover, so a click removes the seat highlighted by an earlier call,
    // not one found in this call.
    OnHostButton(machine);
    TrackRemoveHover();
    OnChatEntry();
}

void CNetworkLobbyState::RemoveHighlightedSeat()
{
    COrvexGameEventHandler* game = ScreenGameHandler();
    CNetworkEngine* network = ScreenNetworkEngine();
    if (!game || !network || m_highlightedSeat < 0 || m_highlightedSeat >= m_seatCount)
        return;
    const CGameSetupSeat& entry = game->GetNextGameSetup().m_seats[m_highlightedSeat];
    // The host's own seat cannot be removed. The kind is tested as well, so an AI seat can go even
    // when its node id equals the host's.
    if (entry.m_kind != PT_AI && entry.m_node == network->GetHostNodeId())
        return;
    if (entry.m_kind == PT_AI)
    {
        game->RemovePlayerFromList(m_highlightedSeat);
        CoreNetSessionSettings settings{};
        // An AI player leaves only the list, so the session's node limit is raised by one to let a
        // network player take the place. If the settings cannot be read, the limit stays as it is.
        if (ScreenCoreNet().GetSessionSettings(&settings) == CORENET_OK)
        {
            ++settings.maxNodes;
            ScreenCoreNet().SetSessionSettings(&settings, kMaxNodesFlag);
        }
    }
    else
        network->RemovePlayer(m_highlightedSeat);
    // The list is counted afresh because m_seatCount still holds the number from before the
    // removal. With a seat free, the session is opened again.
    int32_t seats = 0;
    while (seats < kGameSetupSeats && game->GetPlayerListEntry(seats))
        ++seats;
    if (seats < kGameSetupSeats)
        network->OpenSession();
    // The loop runs through item 45, so the status item loses its remove-mode frame along with the
    // four highlights.
    for (int16_t item = kFirstHighlight; item <= kStatusItem; ++item)
        ShowItemFrame(kSeatMenu, item, -1);
    m_highlightedSeat = -1;
    m_removeMode = 0;
    // The next Process call then rebuilds the seats and, with m_removeMode already 0, can show the
    // Remove button again.
    network->MarkSeatsChanged();
    PlayScreenSound("PopupButton");
}

// Blocks for the wait, then takes one of two ways out. After a lobby launch the program is asked
// to quit and nothing else is reset; otherwise the player list and connect state are reset before
// going back to the connection screen.
void CNetworkLobbyState::Leave(CCoreStateMachine* machine)
{
    // The others see this machine go before it comes back, kept as the game always did.
    PlatSleep(kLeaveWaitMs + uint32_t(std::rand()) % kLeaveWaitMs);
    CNetworkEngine* network = ScreenNetworkEngine();
    if (network && network->IsLobbyLaunch())
    {
        if (CCoreApplication* shell = ScreenCoreApplication())
            shell->SetQuit(1);
        return;
    }
    if (network && IsBeingHost())
        network->CloseSession();
    if (COrvexGameEventHandler* game = ScreenGameHandler())
        game->ResetPlayerList();
    if (network)
    {
        // With the state idle, FollowJoin on a join screen cannot take a leftover
        // kConnectConnected for a new join.
        network->SetConnectState(kConnectIdle);
        network->SetGameStarted(false);
    }
    machine->RequestTransition(INTERFACE_NETWORK_CONNECTION, CORE_TRANSITION_POP);
    PlayScreenSound("PopupButton");
}

void CNetworkLobbyState::OnHostButton(CCoreStateMachine* machine)
{
    if (!LeftButtonReleased())
        return;
    PopupResult(m_menuId, m_itemId);
    if (m_menuId == kChatEntryMenu && m_itemId == kChatEntryItem)
        FocusTextBox(kChatEntryMenu, kChatEntryItem, kChatLength);
    CNetworkEngine* network = ScreenNetworkEngine();
    if (m_menuId == kSeatMenu)
    {
        const int16_t item = m_itemId;
        if (item >= 1 && item <= 4 * kSeatItems)
        {
            // The seat removed is the highlighted one, not one worked out from the clicked item.
            if (m_removeMode && m_highlightedSeat >= 0)
                RemoveHighlightedSeat();
        }
        else if (item == ITEM_LEAVE)
            Leave(machine);
        else if (item == ITEM_PREFERENCES)
        {
            m_removeMode = 0;
            machine->RequestTransition(INTERFACE_PREFERENCES, CORE_TRANSITION_PUSH);
            PlayScreenSound("PopupButton");
        }
        else if (item == ITEM_START)
        {
            if (network && IsBeingHost())
            {
                network->CloseSession();
                network->BroadcastStartGame();
            }
            PlayScreenSound("PopupButton");
        }
        else if (item == ITEM_REMOVE)
        {
            if (IsBeingHost())
            {
                // This only arms the mode; the player goes when a seat is clicked after the hover
                // has highlighted it.
                m_removeMode = 1;
                ShowItemFrame(kSeatMenu, kStatusItem, kRemoveModeFrame);
            }
            PlayScreenSound("PopupButton");
        }
    }
    ForgetItem();
}

void CNetworkLobbyState::TrackRemoveHover()
{
    CCoreApplication* shell = ScreenCoreApplication();
    CNetworkEngine* network = ScreenNetworkEngine();
    COrvexGameEventHandler* game = ScreenGameHandler();
    if (!m_removeMode || m_itemId != 0 || !shell || !network || !game)
        return;
    int16_t menuId = 0, itemId = 0;
    FindMenuItemAt(shell->GetMouse().GetX(), shell->GetMouse().GetY(), &menuId, &itemId);
    if (menuId == kSeatMenu && itemId >= 1 && itemId <= 4 * kSeatItems)
    {
        // Whole division maps items to seats: item 9 gives (9 - 1) / 9 = 0, item 10 gives 1 and
        // item 36 gives 3.
        const int32_t seat = (itemId - 1) / kSeatItems;
        const CGameSetupSeat& entry = game->GetNextGameSetup().m_seats[seat];
        const bool hostSeat = entry.m_kind != PT_AI && entry.m_node == network->GetHostNodeId();
        // Over the host's seat or an empty one nothing changes, so the seat highlighted before
        // stays the chosen one.
        if (!hostSeat && seat < m_seatCount)
        {
            m_highlightedSeat = seat;
            for (int16_t row = 0; row < 4; ++row)
                ShowItemFrame(kSeatMenu, int16_t(kFirstHighlight + row),
                              row == seat ? kHighlightFrame : int16_t(-1));
        }
    }
    ForgetItem();
}

void CNetworkLobbyState::OnChatEntry()
{
    if (!IsItemShown(kChatEntryMenu, kChatEntryItem) || CharacterTyped() != kEnterCharacter)
        return;
    // One more than the edit length, leaving room for the closing zero.
    char text[kChatLength + 1] = {};
    GetMenuItemText(kChatEntryMenu, kChatEntryItem, text, sizeof text);
    // An empty line is not sent, but the entry still starts afresh below. The sent text is not
    // added to the chat menu here; that happens in AddChatLine.
    if (text[0] != 0)
    {
        PlayScreenSound("PopupButton");
        if (CNetworkEngine* network = ScreenNetworkEngine())
            network->SendChat(text, uint16_t(m_ownSeat < 0 ? 0xFFFF : m_ownSeat));
    }
    SetMenuItemText(kChatEntryMenu, kChatEntryItem, "");
    // FocusTextBox does nothing for a field that already has the focus, so the edit is ended first
    // to let a new one begin.
    EndTextEdit();
    FocusTextBox(kChatEntryMenu, kChatEntryItem, kChatLength);
    ForgetItem();
}

void CNetworkLobbyState::AddChatLine(int32_t player, const char* text)
{
    const std::string line = ChatLineText(player, text);
    // The history gets the line before the screen is checked, so nothing is lost while another
    // screen is up: Enter shows the chat from it.
    ScreenChatHistory().Add(line);
    CCoreStateMachine* machine =
        ScreenCoreApplication() ? ScreenCoreApplication()->GetStateMachine() : nullptr;
    // Without a state machine the id is -1, which matches neither screen, and the menus are left
    // alone.
    const int32_t screen = machine ? machine->GetCurrentStateId() : -1;
    if (screen != INTERFACE_NETWORK_LOBBY && screen != INTERFACE_GAME)
        return;
    AddChatRows(kChatMenu, kChatLines, line, &m_chatRows);
    FocusTextBox(kChatEntryMenu, kChatEntryItem, kChatLength);
}

// Only the menus are hidden. The registration with the engine lasts until the destructor, so chat
// still reaches the history from other screens.
void CNetworkLobbyState::Exit(CCoreStateMachine*)
{
    for (int16_t menu : {kChatMenu, kChatEntryMenu, kSeatMenu})
        ShowItem(menu, 0, false);
}
