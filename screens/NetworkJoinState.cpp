/*
 * Searches for TCP/IP sessions on the local network or at a typed address, on a worker thread so
 * that the screen's frames go on. Enter selects the local address and starts the worker, Process
 * requests searches and refills the rows, and Work runs each search with SessionFound taking its
 * reports. m_requested and m_quit are read and written under m_lock, while m_running and
 * m_lastResult tell the screen how the worker stands. A join waits until the worker is idle, and
 * Exit stops the thread.
 */
#include "screens/NetworkJoinState.h"

#include "core/CoreStateMachine.h"
#include "game/CoreNetPort.h"
#include "game/GameTexts.h"
#include "game/NetworkEngine.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysTextEdit.h"
#include "screens/InterfaceStateIds.h"
#include "screens/Popup.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

#include <chrono>

namespace
{
constexpr int16_t kListMenu = 9;
constexpr int16_t kAddressMenu = 8;
constexpr int16_t kAddressItem = 1;
constexpr int16_t kAddressLength = 16;
constexpr int16_t kLineCount = 11;
constexpr int16_t kTitle = 106;
constexpr int16_t kLocalChosenFrame = 128;
constexpr int16_t kTypedChosenFrame = 130;
constexpr uint8_t kEnterCharacter = 13;
// The one nonzero result that Process does not answer with the address popup.
constexpr uint32_t kSearchNotPossible = 7;
constexpr const char* kLocalAddress = "0.0.0.0";
// The worker looks for its orders at least this often.
constexpr auto kWorkerWake = std::chrono::milliseconds(100);

enum EJoinItem : int16_t
{
    ITEM_LOCAL_SEARCH = 15,
    ITEM_TYPED_ADDRESS = 16,
    ITEM_JOIN = 17,
    ITEM_BACK = 18,
};

// The two address options keep their state in their frames: -1 means the option is not chosen.
int16_t ShownFrame(int16_t item)
{
    int16_t frame = -1;
    GetMenuAttribute(kListMenu, item, 1, &frame);
    return frame;
}
} // namespace

CNetworkJoinTcpIpState::CNetworkJoinTcpIpState() : CNetworkSetupState(INTERFACE_NETWORK_JOIN_TCPIP)
{
}

CNetworkJoinTcpIpState::~CNetworkJoinTcpIpState()
{
    // Needed when the screen is destroyed without Exit: the thread uses the members, and
    // destroying a std::thread that is still joinable terminates the program.
    StopWorker();
}

bool CNetworkJoinTcpIpState::SessionFound(const CoreNetSessionSettings* session, int32_t index,
                                          void* state)
{
    auto* screen = static_cast<CNetworkJoinTcpIpState*>(state);
    if (session)
        screen->m_sessions->Add(*session, index);
    else if (index == -1)
    {
        // Published before m_running drops, because the screen takes a false m_running as leave to
        // copy the list.
        screen->m_sessions->Publish();
        screen->m_running = false;
    }
    return true;
}

void CNetworkJoinTcpIpState::Work()
{
    const CoreNetSessionSettings criteria = JoinableSessionCriteria();
    for (;;)
    {
        {
            // The lock covers just the look at the flags. Holding it through the search would
            // block the screen in RequestSearch.
            std::unique_lock<std::mutex> hold(m_lock);
            while (!m_requested && !m_quit)
                m_wake.wait_for(hold, kWorkerWake);
            // Tested ahead of any request, so a search still waiting when the screen stops the
            // worker is dropped.
            if (m_quit)
                return;
            // Set while m_requested is still true, so JoinWhenIdle finds no gap between the
            // request and the search.
            m_running = true;
        }
        m_sessions->Clear();
        const uint32_t result =
            m_searchPort->EnumSessions(&criteria, &CNetworkJoinTcpIpState::SessionFound, this);
        m_lastResult = result;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            // Cleared only once EnumSessions has returned. The end report drops m_running earlier,
            // and until this point m_requested alone keeps JoinWhenIdle from joining during the
            // call.
            m_requested = false;
        }
        // A search that ended without its end report has ended all the same.
        if (m_running)
        {
            m_sessions->Publish();
            m_running = false;
        }
    }
}

void CNetworkJoinTcpIpState::StopWorker()
{
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Changed under the lock so that the worker cannot miss it between testing the flags and
        // starting to wait.
        m_quit = true;
    }
    m_wake.notify_all();
    // The worker looks at m_quit between searches, so this waits for a running search to return.
    m_worker.join();
}

void CNetworkJoinTcpIpState::RequestSearch()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_requested = true;
    }
    m_wake.notify_all();
}

bool CNetworkJoinTcpIpState::SelectAddress(const char* address)
{
    // Zeroing the structure ends the text, since at most 63 of the 64 units are filled below.
    m_connectionData = CoreNetTcpIpData{};
    // The step through unsigned char keeps high bytes from being sign-extended: 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    for (size_t unit = 0; address[unit] != 0 && unit + 1 < 64; ++unit)
        m_connectionData.address[unit] = char16_t(static_cast<unsigned char>(address[unit]));
    CNetworkEngine* network = ScreenNetworkEngine();
    return network && m_tcpipIndex >= 0 &&
           network->SelectConnection(uint8_t(m_tcpipIndex), &m_connectionData);
}

// Changes the buttons and flags but selects no connection; both callers call SelectAddress with
// the local address first.
void CNetworkJoinTcpIpState::ChooseLocalSearch()
{
    ShowItemFrame(kListMenu, ITEM_LOCAL_SEARCH, kLocalChosenFrame);
    ShowItemFrame(kListMenu, ITEM_TYPED_ADDRESS, -1);
    ShowItem(kAddressMenu, 0, false);
    EndTextEdit();
    m_addressEntered = false;
    m_localSearch = 1;
}

void CNetworkJoinTcpIpState::Enter(CCoreStateTransition*)
{
    ShowSetupMenuFile();
    ShowTitle(kTitle);
    if (!m_sessions)
        m_sessions = MakeSessionList();
    ICoreNetPort& coreNet = ScreenCoreNet();
    for (uint8_t index = 0; index < coreNet.GetConnectionCount(); ++index)
        if (const CoreNetConnectionEntry* entry = coreNet.GetConnection(index);
            entry && entry->type == CORENET_CONNECTION_TCPIP)
            m_tcpipIndex = index;
    // Comes before the request below, so the first search already runs on the local address.
    SelectAddress(kLocalAddress);
    ShowItem(kListMenu, 0, true);
    ShowItem(kAddressMenu, 0, false);
    ShowItem(kListMenu, ITEM_JOIN, false);
    ShowItemFrame(kListMenu, ITEM_LOCAL_SEARCH, kLocalChosenFrame);
    ShowItemFrame(kListMenu, ITEM_TYPED_ADDRESS, -1);
    m_localSearch = 1;
    m_addressEntered = false;
    m_lastResult = 0;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // StopWorker leaves this flag true, and a new worker would quit at once if it were not
        // reset.
        m_quit = false;
        m_requested = true;
    }
    if (!m_worker.joinable())
    {
        // Set before the thread starts, because Work uses it without a check.
        m_searchPort = &coreNet;
        m_worker = std::thread(&CNetworkJoinTcpIpState::Work, this);
    }
}

void CNetworkJoinTcpIpState::RefreshSessionList()
{
    const bool selected =
        FillSessionRows(kListMenu, kLineCount, m_sessions->Copy(), m_selectedText);
    ShowItem(kListMenu, ITEM_JOIN, selected);
}

void CNetworkJoinTcpIpState::TakeTypedAddress()
{
    if (!IsItemShown(kAddressMenu, kAddressItem) || CharacterTyped() != kEnterCharacter)
        return;
    char address[kAddressLength + 1] = {};
    GetMenuItemText(kAddressMenu, kAddressItem, address, sizeof address);
    // A refused address leaves m_addressEntered and the last result as they were.
    if (!SelectAddress(address))
        return;
    m_addressEntered = true;
    // While a search is running no request is made here; m_addressEntered lets Process ask for the
    // next one once that search has ended with result 0.
    if (!m_running)
    {
        m_lastResult = 0;
        RequestSearch();
    }
}

void CNetworkJoinTcpIpState::JoinWhenIdle()
{
    bool requested = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        requested = m_requested;
    }
    // m_joinAsked stays set, so Process tries again in the next frame.
    if (m_running || requested)
        return;
    m_joinAsked = false;
    // The rows are brought up to date with the last published list before the selected index is
    // read from them.
    RefreshSessionList();
    const int32_t index = SelectedSessionIndex(kListMenu);
    CNetworkEngine* network = ScreenNetworkEngine();
    if (!network || index < 0)
        return;
    if (!network->JoinSession(int16_t(index)))
        network->SetConnectState(kConnectFailed);
}

bool CNetworkJoinTcpIpState::IsJoining() const
{
    const CNetworkEngine* network = ScreenNetworkEngine();
    // Covers the time from the click on Join through the joining itself, during which Process
    // requests no new search.
    return m_joinAsked || (network && network->GetConnectState() == kConnectJoining);
}

void CNetworkJoinTcpIpState::Process(CCoreStateMachine* machine)
{
    if (m_joinAsked)
        JoinWhenIdle();
    if (!m_running && !IsJoining())
    {
        const uint32_t result = m_lastResult;
        if (result != 0 && result != kSearchNotPossible)
        {
            ShowSetupPopup(5, "Invalid IP Address or IP Address not found.");
            // Cleared so that one failed search brings one popup.
            m_lastResult = 0;
            SelectAddress(kLocalAddress);
            if (ShownFrame(ITEM_LOCAL_SEARCH) == -1)
                ChooseLocalSearch();
        }
        RefreshSessionList();
        // Searches follow one another while this holds. Local search goes on even after result 7,
        // but with a typed address that result holds further requests back until it is cleared.
        // With the typed option chosen and no address entered yet, both flags are false and
        // nothing is searched.
        if ((ShownFrame(ITEM_TYPED_ADDRESS) == -1 || m_lastResult == 0) && !m_running &&
            (m_localSearch || m_addressEntered))
        {
            m_lastResult = 0;
            RequestSearch();
        }
    }
    ProcessMenus();
    FollowJoin(machine);
    if (LeftButtonReleased())
        OnClick(machine);
    TakeTypedAddress();
}

void CNetworkJoinTcpIpState::OnClick(CCoreStateMachine* machine)
{
    if (PopupResult(m_menuId, m_itemId) == 5)
    {
        // Popup 5 also carries the address message, so the engine is reset only if a join has
        // really failed.
        if (CNetworkEngine* network = ScreenNetworkEngine();
            network && network->GetConnectState() == kConnectFailed)
        {
            network->SetConnectState(kConnectIdle);
            network->SetGameStarted(false);
        }
        m_lastResult = 0;
    }
    // A click in the address box renews its focus, then leaves through the test below, as it is
    // not on the list menu.
    if (m_menuId == kAddressMenu && m_itemId == kAddressItem)
        FocusTextBox(kAddressMenu, kAddressItem, kAddressLength);
    if (m_menuId != kListMenu)
    {
        ForgetItem();
        return;
    }
    const int16_t item = m_itemId;
    if (item >= 1 && item <= kLineCount)
        ChooseSessionRow(kListMenu, item, ITEM_JOIN, &m_selectedText);
    else if (item == ITEM_LOCAL_SEARCH)
    {
        SelectAddress(kLocalAddress);
        if (ShownFrame(ITEM_LOCAL_SEARCH) == -1)
        {
            ChooseLocalSearch();
            PlayScreenSound("PopupButton");
        }
    }
    else if (item == ITEM_TYPED_ADDRESS)
    {
        if (ShownFrame(ITEM_TYPED_ADDRESS) == -1)
        {
            ShowItemFrame(kListMenu, ITEM_LOCAL_SEARCH, -1);
            ShowItemFrame(kListMenu, ITEM_TYPED_ADDRESS, kTypedChosenFrame);
            ShowItem(kAddressMenu, 0, true);
            FocusTextBox(kAddressMenu, kAddressItem, kAddressLength);
            // With m_addressEntered false as well, no further search is requested until an address
            // is entered.
            m_localSearch = 0;
            PlayScreenSound("PopupButton");
        }
    }
    else if (item == ITEM_JOIN)
    {
        // The click only notes the wish; JoinWhenIdle acts on it in a later frame, once no search
        // is running or requested.
        m_joinAsked = SelectedSessionIndex(kListMenu) >= 0;
        PlayScreenSound("PopupButton");
    }
    else if (item == ITEM_BACK)
    {
        PlayScreenSound("PopupButton");
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
    }
    ForgetItem();
}

void CNetworkJoinTcpIpState::Exit(CCoreStateMachine*)
{
    ShowItem(kAddressMenu, 0, false);
    ShowItem(kListMenu, 0, false);
    // The worker has ended when this returns, so no search goes on behind the next screen.
    StopWorker();
}
