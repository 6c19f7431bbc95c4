/*
 * Waits for one caller on a chosen modem. OnClick picks the modem and starts hosting, which sets
 * m_answering; from then on Process watches the session every frame and ends the wait in one of
 * three ways: the caller is seated and the lobby is pushed, the popup is cancelled, or the session
 * ends or fails. StopAnswering clears both wait flags on each of these ways, so the next wait
 * starts fresh.
 */
#include "screens/ModemAnswerState.h"

#include "core/CoreStateMachine.h"
#include "game/CoreNetPort.h"
#include "game/Lexavant2Application.h"
#include "game/NetworkEngine.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "guisys/GuiSysItemCalls.h"
#include "screens/InterfaceStateIds.h"
#include "screens/Popup.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"
#include "wordgame/LittleEndian.h"

#include <cstring>
#include <string>

namespace
{
constexpr int16_t kListMenu = 5;
constexpr int16_t kPanelMenu = 6;
constexpr int16_t kLineCount = 4;
constexpr int16_t kTitle = 50;
constexpr int16_t kModemNameItem = 1;
constexpr int16_t kListItem = 2;
constexpr int16_t kAnswerItem = 3;
constexpr int16_t kBackItem = 4;
constexpr uint8_t kModemNodes = 2;
constexpr int32_t kCallerSeats = 2;

// Counts up to the first empty seat, so a gap ends the count: with seats 0 and 2 filled the result
// is 1. Without a game handler it is 0.
int32_t FilledSeats()
{
    const COrvexGameEventHandler* game = ScreenGameHandler();
    int32_t seats = 0;
    while (game && seats < kGameSetupSeats && game->GetPlayerListEntry(seats))
        ++seats;
    return seats;
}
} // namespace

CNetworkModemAnswerState::CNetworkModemAnswerState() : CNetworkSetupState(INTERFACE_MODEM_ANSWER) {}

void CNetworkModemAnswerState::Enter(CCoreStateTransition*)
{
    ShowSetupMenuFile();
    ShowTitle(kTitle);
    m_modemIndex = FillModemRows(kListMenu, kLineCount);
    std::string name;
    int16_t index = -1;
    SetMenuItemText(kPanelMenu, kModemNameItem, "");
    if (ModemRowOfLine(kListMenu, 1, &name, &index))
        SetMenuItemText(kPanelMenu, kModemNameItem, name.c_str());
    ShowItem(kListMenu, 0, false);
    ShowItem(kPanelMenu, 0, true);
}

bool CNetworkModemAnswerState::HostModemSession()
{
    CNetworkEngine* network = ScreenNetworkEngine();
    char player[64] = {};
    CLexavant2_Application* application = ScreenApplication();
    // With no network engine, no database or no own player the name stays empty, and hosting goes
    // on all the same.
    if (CPlayerDatabase* players = application ? application->GetPlayerDatabase() : nullptr;
        players && network && network->GetOwnPlayerIndex() >= 0)
        players->GetName(network->GetOwnPlayerIndex(), player, sizeof player);
    CoreNetModemData data{};
    ICoreNetPort& coreNet = ScreenCoreNet();
    // The modem has to be selected before hosting, as the session is hosted on the selected
    // connection.
    if (!CopyModemData(m_modemIndex, &data) ||
        coreNet.SelectConnection(uint8_t(m_modemIndex), &data) != CORENET_OK)
        return false;
    CoreNetHostRecord record{};
    std::memcpy(record.application, CNetworkEngine::kApplicationId, sizeof record.application);
    record.encryption = CORENET_ENCRYPTION_NONE;
    record.maxNodes = kModemNodes;
    record.hostMigration = 0;
    PutWideText(record.sessionName, CORENET_NAME_UNITS, "Modem Session");
    PutWideText(record.playerName, CORENET_NAME_UNITS, player);
    // The three version numbers go into userData, where the dialling screen compares them with its
    // own, and into playerData as little-endian words at bytes 0, 4 and 8.
    const uint32_t version[3] = {network ? network->GetMajorVersion() : 0,
                                 network ? network->GetMinorVersion() : 0,
                                 network ? network->GetZoneVersion() : 0};
    for (size_t part = 0; part < 3; ++part)
    {
        record.userData[part] = version[part];
        PutLe32(record.playerData + 4 * part, version[part]);
    }
    return coreNet.HostSession(&record) == CORENET_OK;
}

bool CNetworkModemAnswerState::ReselectModem()
{
    CoreNetModemData data{};
    CNetworkEngine* network = ScreenNetworkEngine();
    return CopyModemData(m_modemIndex, &data) && network &&
           network->SelectConnection(uint8_t(m_modemIndex), &data);
}

void CNetworkModemAnswerState::StopAnswering()
{
    m_answering = 0;
    m_sawSession = false;
}

void CNetworkModemAnswerState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    if (m_answering)
    {
        CNetworkEngine* network = ScreenNetworkEngine();
        const bool inSession = network && network->IsInSession();
        // Hosting alone brings the session up, so the second filled seat is what shows that the
        // caller has joined.
        if (inSession && FilledSeats() >= kCallerSeats)
        {
            ShowItem(kPopupMenu, 0, false);
            StopAnswering();
            PushLobby(machine, true);
            return;
        }
        // Remembers that the session has been up. Without it the frames before the session comes
        // up would look like its end and stop the wait at once.
        m_sawSession = m_sawSession || inSession;
        if (LeftButtonReleased() && PopupResult(m_menuId, m_itemId) == 6)
        {
            StopAnswering();
            ForgetItem();
            if (!ReselectModem())
                return;
        }
        // The session ended (or never came up) without a caller: the wait is over.
        else if ((m_sawSession && !inSession) ||
                 (network && network->GetConnectState() == kConnectFailed))
        {
            ShowItem(kPopupMenu, 0, false);
            StopAnswering();
            // A failed state left standing would end the next wait in its first frame.
            if (network)
                network->SetConnectState(kConnectIdle);
        }
    }
    if (LeftButtonReleased())
        OnClick(machine);
}

void CNetworkModemAnswerState::OnClick(CCoreStateMachine* machine)
{
    if (m_menuId == kPanelMenu && m_itemId == kListItem)
    {
        ShowItem(kListMenu, 0, !IsItemShown(kListMenu, 0));
        PlayScreenSound("PopupButton");
    }
    else if (m_menuId == kPanelMenu && m_itemId == kAnswerItem)
    {
        PlayScreenSound("PopupButton");
        if (!m_answering && HostModemSession())
        {
            ShowSetupPopup(6, "Waiting for incoming call.");
            m_answering = 1;
        }
    }
    else if (m_menuId == kPanelMenu && m_itemId == kBackItem)
    {
        PlayScreenSound("PopupButton");
        // Selecting the modem again drops a session still waiting, so none stays open behind the
        // previous screen.
        ReselectModem();
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
    }
    else if (m_menuId == kListMenu && m_itemId >= 1 && m_itemId <= kLineCount)
    {
        std::string name;
        int16_t index = -1;
        // The row's own index is stored, not the line number; a line without a row changes nothing
        // and leaves the list open.
        if (ModemRowOfLine(kListMenu, m_itemId, &name, &index))
        {
            SetMenuItemText(kPanelMenu, kModemNameItem, name.c_str());
            m_modemIndex = index;
            ShowItem(kListMenu, 0, false);
            PlayScreenSound("PopupButton");
        }
    }
    ForgetItem();
}

void CNetworkModemAnswerState::Exit(CCoreStateMachine*)
{
    ShowItem(kListMenu, 0, false);
    ShowItem(kPanelMenu, 0, false);
}
