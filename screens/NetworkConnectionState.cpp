/*
 * Lets the player choose hosting or joining and a connection type, and turns that pair into the id
 * of the screen to push. Enter reads the library's connection entries into a mask of types and
 * their indices, Process changes the choice by the button released, and Continue moves on. The
 * choice is held both in m_host and m_chosenType and in the frames the buttons show, which Process
 * reads back, so the two must change together. m_nextScreen is derived from the two members and
 * has to be worked out again whenever either changes.
 */
#include "screens/NetworkConnectionState.h"

#include "core/CoreStateMachine.h"
#include "game/CoreNetPort.h"
#include "game/NetworkEngine.h"
#include "game/OrvexGameEventHandler.h"
#include "guisys/GuiSysAttributes.h"
#include "screens/ChatHistory.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

namespace
{
constexpr int16_t kMenu = 2;

enum EConnectionItem : int16_t
{
    ITEM_HOST = 1,
    ITEM_JOIN = 2,
    // The three type items stay consecutive and in the order of EType, because Process subtracts
    // ITEM_IPX to get the type: item 5 gives 2, the modem.
    ITEM_IPX = 3,
    ITEM_TCPIP = 4,
    ITEM_MODEM = 5,
    ITEM_CONTINUE = 6,
    ITEM_BACK = 7,
};

// The pictures of each button: its base, shown when chosen, and when offered but not chosen.
struct SButtonFrames
{
    int16_t base;
    int16_t chosen;
    int16_t offered;
};

constexpr SButtonFrames kHostFrames{3, 4, 1};
constexpr SButtonFrames kJoinFrames{7, 8, 5};
// By type: IPX, TCP/IP, modem.
constexpr SButtonFrames kTypeFrames[3] = {{11, 12, 9}, {15, 16, 13}, {19, 20, 17}};
// Indexed by EType like kTypeFrames, kHostScreens and kJoinScreens, so a reordered type needs the
// same change in each table.
constexpr int16_t kTypeItems[3] = {ITEM_IPX, ITEM_TCPIP, ITEM_MODEM};
constexpr int32_t kHostScreens[3] = {INTERFACE_NETWORK_HOST_IPX, INTERFACE_NETWORK_HOST_TCPIP,
                                     INTERFACE_MODEM_ANSWER};
constexpr int32_t kJoinScreens[3] = {INTERFACE_NETWORK_JOIN_IPX, INTERFACE_NETWORK_JOIN_TCPIP,
                                     INTERFACE_MODEM_DIAL};

int16_t ShownFrame(int16_t item)
{
    // If the call writes nothing, -1 is returned; it equals no offered frame, so Process ignores
    // the click.
    int16_t frame = -1;
    GetMenuAttribute(kMenu, item, 1, &frame);
    return frame;
}
} // namespace

CNetworkConnectionState::CNetworkConnectionState()
    : CNetworkSetupState(INTERFACE_NETWORK_CONNECTION)
{
}

bool CNetworkConnectionState::FindConnections()
{
    ICoreNetPort& coreNet = ScreenCoreNet();
    m_connectionCount = coreNet.GetConnectionCount();
    // A missing entry keeps its slot as null, so a position in the vector remains the library's
    // connection index. With no connections the vector stays empty, and the next Enter reads the
    // library again.
    m_connections.assign(size_t(m_connectionCount), nullptr);
    bool complete = true;
    for (int32_t index = 0; index < m_connectionCount; ++index)
    {
        const CoreNetConnectionEntry* entry = coreNet.GetConnection(uint8_t(index));
        m_connections[size_t(index)] = entry;
        if (!entry)
        {
            complete = false;
            continue;
        }
        switch (entry->type)
        {
        case CORENET_CONNECTION_TCPIP:
            m_availableTypes |= 1u << TYPE_TCPIP;
            // When several entries have this type, the index of the last one is kept.
            m_tcpipIndex = uint8_t(index);
            // The address is read only from a block large enough to hold the structure, and a text
            // already held is not replaced.
            if (entry->data && entry->dataSize >= sizeof(CoreNetTcpIpData) &&
                LocalAddressText().empty())
            {
                const auto* data = static_cast<const CoreNetTcpIpData*>(entry->data);
                LocalAddressText() = NarrowText(data->address, 64, 63);
            }
            break;
        case CORENET_CONNECTION_IPX:
            m_availableTypes |= 1u << TYPE_IPX;
            m_ipxIndex = uint8_t(index);
            break;
        case CORENET_CONNECTION_MODEM:
            m_availableTypes |= 1u << TYPE_MODEM;
            break;
        default:
            break;
        }
    }
    return complete;
}

void CNetworkConnectionState::Enter(CCoreStateTransition* record)
{
    ShowSetupMenuFile();
    CNetworkEngine* network = ScreenNetworkEngine();
    if (network)
    {
        network->SetConnectState(kConnectIdle);
        network->SetGameStarted(false);
    }
    ScreenChatHistory().Clear();
    if (COrvexGameEventHandler* game = ScreenGameHandler())
    {
        game->ResetPlayerList();
        if (network)
            network->SetOwnPlayerIndex(game->GetCurrentUser());
    }
    SetItemBaseFrame(kMenu, ITEM_HOST, kHostFrames.base);
    SetItemBaseFrame(kMenu, ITEM_JOIN, kJoinFrames.base);
    for (int32_t type = 0; type < 3; ++type)
        SetItemBaseFrame(kMenu, kTypeItems[type], kTypeFrames[type].base);
    // No button shows a chosen or offered picture until the choice is known; the calls further
    // down set those frames.
    for (int16_t item = ITEM_HOST; item <= ITEM_MODEM; ++item)
        ShowItemFrame(kMenu, item, -1);
    // Coming from the player picker, or at the first entry from elsewhere (the gallery, a
    // test), the library's connection types are read.
    if (PreviousScreen(record) == INTERFACE_LOGIN || m_connections.empty())
    {
        // An entry the library could not give leaves its type out; the others are offered.
        FindConnections();
        m_host = 1;
        // The first available type wins, in the order TCP/IP, IPX, modem. With none available the
        // type is still a valid index for the screen tables, though ShowTypeButtons shows no
        // button for it.
        m_chosenType = IsAvailable(TYPE_TCPIP)   ? TYPE_TCPIP
                       : IsAvailable(TYPE_IPX)   ? TYPE_IPX
                       : IsAvailable(TYPE_MODEM) ? TYPE_MODEM
                                                 : TYPE_TCPIP;
    }
    else if (network)
        network->ReselectConnection();
    // When the connections were not read again, m_host and m_chosenType still hold the earlier
    // choice, and the buttons are drawn from them.
    ShowTypeButtons();
    UpdateNextScreen();
    ShowItemFrame(kMenu, ITEM_HOST, m_host ? kHostFrames.chosen : kHostFrames.offered);
    ShowItemFrame(kMenu, ITEM_JOIN, m_host ? kJoinFrames.offered : kJoinFrames.chosen);
    ShowTitle(0);
    ShowItem(kMenu, 0, true);
}

void CNetworkConnectionState::ShowTypeButtons()
{
    for (int32_t type = 0; type < 3; ++type)
        ShowItem(kMenu, kTypeItems[type], IsAvailable(type));
    // With TCP/IP chosen, IPX available and no modem, the three frames become 9, 16 and -1.
    for (int32_t type = 0; type < 3; ++type)
        ShowItemFrame(kMenu, kTypeItems[type],
                      type == m_chosenType && IsAvailable(type) ? kTypeFrames[type].chosen
                      : IsAvailable(type)                       ? kTypeFrames[type].offered
                                                                : int16_t(-1));
}

void CNetworkConnectionState::Choose(int32_t type)
{
    // Set first, since both calls below read it.
    m_chosenType = type;
    ShowTypeButtons();
    UpdateNextScreen();
}

void CNetworkConnectionState::UpdateNextScreen()
{
    // The type must be 0 to 2. Joining with type 2, for example, gives INTERFACE_MODEM_DIAL.
    m_nextScreen = m_host ? kHostScreens[m_chosenType] : kJoinScreens[m_chosenType];
}

void CNetworkConnectionState::Continue(CCoreStateMachine* machine)
{
    CNetworkEngine* network = ScreenNetworkEngine();
    // Hosting over IPX or TCP/IP needs its connection selected before the host screen comes. The
    // join screens for those types make the selection in their own Enter.
    if (m_host && network && (m_chosenType == TYPE_IPX || m_chosenType == TYPE_TCPIP))
    {
        const uint8_t index = m_chosenType == TYPE_IPX ? m_ipxIndex : m_tcpipIndex;
        const CoreNetConnectionEntry* entry =
            index < m_connections.size() ? m_connections[index] : nullptr;
        // Whatever the selection answers, the host screen comes: it reselects on cancel.
        const void* data = entry ? entry->data : nullptr;
        network->SelectConnection(index, data);
    }
    machine->RequestTransition(m_nextScreen, CORE_TRANSITION_PUSH);
}

void CNetworkConnectionState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    const int16_t item = ReleasedOwnItem();
    // Anything but a button of this menu leaves before the sound and before ForgetItem.
    if (item < ITEM_HOST || item > ITEM_BACK)
        return;
    PlayScreenSound("PopupButton");
    switch (item)
    {
    case ITEM_HOST:
        // The frame tells whether the button is the unchosen one, so a click on the chosen button
        // plays the sound and changes nothing.
        if (ShownFrame(ITEM_HOST) == kHostFrames.offered)
        {
            ShowItemFrame(kMenu, ITEM_HOST, kHostFrames.chosen);
            ShowItemFrame(kMenu, ITEM_JOIN, kJoinFrames.offered);
            m_host = 1;
            UpdateNextScreen();
        }
        break;
    case ITEM_JOIN:
        if (ShownFrame(ITEM_JOIN) == kJoinFrames.offered)
        {
            ShowItemFrame(kMenu, ITEM_HOST, kHostFrames.offered);
            ShowItemFrame(kMenu, ITEM_JOIN, kJoinFrames.chosen);
            m_host = 0;
            UpdateNextScreen();
        }
        break;
    case ITEM_IPX:
    case ITEM_TCPIP:
    case ITEM_MODEM:
    {
        const int32_t type = item - ITEM_IPX;
        // An unavailable type shows frame -1 and fails this test, which keeps m_chosenType among
        // the offered types.
        if (ShownFrame(item) == kTypeFrames[type].offered)
            Choose(type);
        break;
    }
    case ITEM_CONTINUE:
        Continue(machine);
        break;
    case ITEM_BACK:
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
        machine->SetTransitionUserData(2);
        break;
    default:
        break;
    }
    ForgetItem();
}

void CNetworkConnectionState::Exit(CCoreStateMachine*)
{
    ShowItem(kMenu, 0, false);
}
