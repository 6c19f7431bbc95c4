/*
 * Lists the sessions found on an IPX network and joins the one the player picks. Enter selects the
 * IPX connection and makes the first search; Process repeats it when the refresh time comes.
 * EnumSessions reports to the static callback, which gathers sessions in m_sessions and publishes
 * them at the end. m_searchDone then tells Process to refill the rows and restart the timer.
 */
#include "screens/NetworkJoinIpxState.h"

#include "core/CoreStateMachine.h"
#include "game/CoreNetPort.h"
#include "game/GameTexts.h"
#include "game/NetworkEngine.h"
#include "plat/PlatClock.h"
#include "screens/InterfaceStateIds.h"
#include "screens/Popup.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int16_t kMenu = 7;
constexpr int16_t kLineCount = 11;
constexpr int16_t kTitle = 77;
constexpr int16_t kJoinItem = 15;
constexpr int16_t kBackItem = 16;
constexpr uint32_t kRefreshMs = 5000;
} // namespace

CNetworkJoinIpxState::CNetworkJoinIpxState() : CNetworkSetupState(INTERFACE_NETWORK_JOIN_IPX) {}

// The state pointer is the screen that Search passed. A session with an index from 0 up is added,
// a missing session with such an index is skipped, and a negative index ends the search with
// false.
bool CNetworkJoinIpxState::CNetworkSessionListCallback(const CoreNetSessionSettings* session,
                                                       int32_t index, void* state)
{
    auto* screen = static_cast<CNetworkJoinIpxState*>(state);
    if (session && index >= 0)
    {
        screen->m_sessions->Add(*session, index);
        return true;
    }
    if (!session && index >= 0)
        return true;
    // The end of the list, or a connection still being made: this search is over.
    screen->m_sessions->Publish();
    screen->m_searchDone = true;
    return false;
}

void CNetworkJoinIpxState::Search()
{
    // Cleared before the call so that its value afterwards shows whether the callback saw the end.
    m_searchDone = false;
    m_sessions->Clear();
    const CoreNetSessionSettings criteria = JoinableSessionCriteria();
    ScreenCoreNet().EnumSessions(&criteria, &CNetworkJoinIpxState::CNetworkSessionListCallback,
                                 this);
    // A search that ended without its end report has ended all the same.
    if (!m_searchDone)
    {
        m_sessions->Publish();
        m_searchDone = true;
    }
}

void CNetworkJoinIpxState::Enter(CCoreStateTransition*)
{
    ShowSetupMenuFile();
    ShowTitle(kTitle);
    // The list is made at the first entry and reused on later visits.
    if (!m_sessions)
        m_sessions = MakeSessionList();
    ICoreNetPort& coreNet = ScreenCoreNet();
    for (uint8_t index = 0; index < coreNet.GetConnectionCount(); ++index)
        if (const CoreNetConnectionEntry* entry = coreNet.GetConnection(index);
            entry && entry->type == CORENET_CONNECTION_IPX)
        {
            m_ipxIndex = index;
            // The block is zeroed before the copy, and the copy is cut to its 130 bytes: an entry
            // of 14 bytes leaves 116 zeros behind it.
            m_connectionData.fill(0);
            // Kept apart from the bytes so that an entry without data is selected with null and
            // not with a block of zeros.
            m_hasConnectionData = entry->data != nullptr;
            if (entry->data)
                std::memcpy(m_connectionData.data(), entry->data,
                            std::min<size_t>(entry->dataSize, m_connectionData.size()));
        }
    // Without an IPX type the selection is refused and the list stays empty.
    CNetworkEngine* network = ScreenNetworkEngine();
    if (network && m_ipxIndex >= 0)
        network->SelectConnection(uint8_t(m_ipxIndex),
                                  m_hasConnectionData ? m_connectionData.data() : nullptr);
    ShowItem(kMenu, 0, true);
    ShowItem(kMenu, kJoinItem, false);
    Search();
    m_nextRefresh = PlatTickCount() + kRefreshMs;
}

void CNetworkJoinIpxState::Process(CCoreStateMachine* machine)
{
    // The signed difference stays right when the tick count wraps: with the time due at 0x100 and
    // the clock at 0xFFFFFF00 it is -512, so there are 512 ms to go.
    if (int32_t(PlatTickCount() - m_nextRefresh) >= 0)
        Search();
    if (m_searchDone)
    {
        // Each finished search is taken once. The five seconds count from here, so a slow search
        // does not make the next one due at once.
        m_searchDone = false;
        m_nextRefresh = PlatTickCount() + kRefreshMs;
        // The Join button is shown or hidden by what FillSessionRows returns.
        ShowItem(kMenu, kJoinItem,
                 FillSessionRows(kMenu, kLineCount, m_sessions->Copy(), m_selectedText));
    }
    ProcessMenus();
    FollowJoin(machine);
    if (LeftButtonReleased())
        OnClick(machine);
}

void CNetworkJoinIpxState::OnClick(CCoreStateMachine* machine)
{
    // Result 5 puts the engine back to idle, clearing the failed state that a refused join sets
    // below.
    if (PopupResult(m_menuId, m_itemId) == 5)
        if (CNetworkEngine* network = ScreenNetworkEngine())
        {
            network->SetConnectState(kConnectIdle);
            network->SetGameStarted(false);
        }
    if (m_menuId != kMenu)
    {
        ForgetItem();
        return;
    }
    const int16_t item = m_itemId;
    // Items 1 to 11 are the session rows, so kLineCount must stay below kJoinItem.
    if (item >= 1 && item <= kLineCount)
        ChooseSessionRow(kMenu, item, kJoinItem, &m_selectedText);
    else if (item == kJoinItem)
    {
        PlayScreenSound("PopupButton");
        // A negative index means no row is selected, and the click then starts no join.
        const int32_t index = SelectedSessionIndex(kMenu);
        CNetworkEngine* network = ScreenNetworkEngine();
        // A refused join shows the join error rather than waiting for ever.
        if (network && index >= 0 && !network->JoinSession(int16_t(index)))
            network->SetConnectState(kConnectFailed);
    }
    else if (item == kBackItem)
    {
        PlayScreenSound("PopupButton");
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
    }
    ForgetItem();
}

void CNetworkJoinIpxState::Exit(CCoreStateMachine*)
{
    ShowItem(kMenu, 0, false);
}
