/*
 * Works off what arrived for this machine and turns it into changes of the setup, clocks, chat,
 * screen or mailbox. Process empties the arrivals batch by batch; MessageArrived has the bytes
 * checked, then passes game messages to HandleGameMessage and channel messages to
 * HandleChannelMessage. Authority rests on the sending node: IsSenderHost answers for the host,
 * RunningSetup supplies the seats for messages that belong to a player. On a machine that is not
 * host, a move record from another non-host node is held until TakeHostChange accepts that node as
 * host.
 */
#include "core/CoreFormat.h"
#include "game/FormatTime.h"
#include "game/GameInterface.h"
#include "game/NetworkEngine.h"
#include "game/NetworkMailbox.h"
#include "game/OrvexGameEventHandler.h"
#include "game/OrvexHandlerContext.h"
#include "game/PlayerDatabase.h"
#include "wordgame/GameController.h"
#include "wordgame/GameSetup.h"
#include "wordgame/LittleEndian.h"
#include "wordgame/RequestMessages.h"

#include <algorithm>

namespace
{
// The channels whose messages someone here takes: the move channels and the game state.
bool IsQueuedChannel(int32_t channel)
{
    return (channel >= CHANNEL_MOVE && channel <= CHANNEL_MOVE_THREE) || channel == CHANNEL_STATE;
}
} // namespace

int32_t CNetworkEngine::CurrentScreen() const
{
    return m_context.m_handlerContext ? m_context.m_handlerContext->GetCurrentScreen() : -1;
}

void CNetworkEngine::RequestScreen(int32_t state, int32_t kind)
{
    COrvexHandlerContext* context = m_context.m_handlerContext;
    if (!context)
        return;
    if (context->m_stateMachine)
        context->m_stateMachine->RequestTransition(state, kind);
    else
        context->m_screenWithoutMachine = state;
}

// A node counts as host when the library's record says so or when it stands in m_departingHosts,
// so messages of a host that has left can still pass the host checks. The list is read under
// m_arrivalLock; the library is asked before the lock is taken.
bool CNetworkEngine::IsSenderHost(uint32_t sender)
{
    CoreNetNodeRecord record{};
    if (m_context.m_coreNet->CopyNodeById(sender, &record) && record.host != 0)
        return true;
    std::lock_guard<std::mutex> guard(m_arrivalLock);
    return std::find(m_departingHosts.begin(), m_departingHosts.end(), sender) !=
           m_departingHosts.end();
}

// The seats that decide who may speak, pause or set a clock: the controller's setup while a game
// runs, otherwise the next game's. Null means there is no handler. The pointer leads into the live
// setup, so use it at once and do not keep it.
const CGameSetup* CNetworkEngine::RunningSetup() const
{
    COrvexGameEventHandler* handler = m_context.m_handler;
    if (!handler)
        return nullptr;
    if (handler->IsGameInProgress() && handler->GetGameController())
        return &handler->GetGameController()->GetSetup();
    return &handler->GetNextGameSetup();
}

// Until nothing waits, what this machine sent itself meanwhile included.
void CNetworkEngine::Process()
{
    for (std::vector<SArrival> arrivals = TakeArrivals(); !arrivals.empty();
         arrivals = TakeArrivals())
    {
        for (SArrival& arrival : arrivals)
            DoArrival(arrival);
    }
    // Tried on each call, even when nothing arrived, because a held host change can become
    // acceptable through a later change in the library's node records.
    TakeHostChange();
}

void CNetworkEngine::HoldHostChange(uint32_t newHost)
{
    // A node that announces itself three times is still held once. The try right after serves the
    // case where the departure was reported before the announcement came.
    if (std::find(m_heldHostChanges.begin(), m_heldHostChanges.end(), newHost) ==
        m_heldHostChanges.end())
        m_heldHostChanges.push_back(newHost);
    TakeHostChange();
}

// Anyone can send a host change; only the one the library made host during a migration it
// reported here halts the game and points every seat at the new host.
void CNetworkEngine::TakeHostChange()
{
    std::erase_if(m_heldHostChanges, [this](uint32_t node) { return !IsNodeOfSession(node); });
    if (!m_hostDeparted)
        return;
    for (uint32_t newHost : m_heldHostChanges)
    {
        // A candidate the library does not yet call host is passed over but stays in the list for
        // a later call.
        if (newHost == m_localNodeID || !IsSenderHost(newHost))
            continue;
        // Clearing the list inside its own loop works because newHost is a copy and the return
        // comes before the next step. With a reference, the lines below would read a destroyed
        // element.
        m_heldHostChanges.clear();
        m_hostDeparted = false;
        // The new host is recorded before its held records go out, since their delivery may run a
        // mailbox callback at once.
        m_hostNodeID = newHost;
        ReleaseHeldRecords(newHost);
        if (m_context.m_postNodeChange)
            m_context.m_postNodeChange(KUJM_CHANGE_HOST, newHost);
        return;
    }
}

// The arrival is not const because a channel message gives its buffer away to the mailbox. After
// the check, message.m_payload points into arrival.m_bytes, so it is valid only while that buffer
// lives.
void CNetworkEngine::MessageArrived(SArrival& arrival)
{
    const uint32_t size = static_cast<uint32_t>(arrival.m_bytes.size());
    CCheckedNetMessage message;
    const char* reason = nullptr;
    if (!CheckReceivedNetMessage(arrival.m_bytes.data(), size, &message, &reason))
    {
        NetworkLog("CNetworkEngine::Process", "a message of %u bytes from 0x%x dropped: %s", size,
                   arrival.m_node, reason);
        return;
    }
    if (message.m_game)
        HandleGameMessage(message, arrival.m_node);
    else
        HandleChannelMessage(message, arrival.m_node, arrival.m_bytes);
}

void CNetworkEngine::HandleChannelMessage(const CCheckedNetMessage& message, uint32_t sender,
                                          std::vector<uint8_t>& bytes)
{
    const int32_t channel = message.Channel();
    const char* name = NetChannelName(channel);
    NetworkLog("CNetworkEngine::Process", "%s: fromID - %d toID - %d", name ? name : "CHANNEL_MOVE",
               message.m_header.m_from, message.m_header.m_to);
    // The engine's players check who sent a record by its header: it must be the true one.
    if (message.m_header.m_from != sender)
    {
        NetworkLog("CNetworkEngine::Process", "channel %d from 0x%x names 0x%x: dropped", channel,
                   sender, message.m_header.m_from);
        return;
    }
    if (channel == CHANNEL_REMOTE_MIGRATEHOST)
    {
        // CheckChannelPayload has made sure of the four bytes read here. A node can announce just
        // itself: node 5 naming 5 is held for TakeHostChange, node 5 naming 7 is ignored.
        const uint32_t newHost = GetLe32(message.m_payload);
        if (newHost == sender)
            HoldHostChange(newHost);
        return;
    }
    // The host sends the game states: none is ever taken there.
    if (!IsQueuedChannel(channel) || !m_context.m_mailbox || (channel == CHANNEL_STATE && IsHost()))
    {
        NetworkLog("CNetworkEngine::Process", "channel %d has no taker here: dropped", channel);
        return;
    }
    auto queued = std::make_unique<CNetMessage>();
    // Bytes beyond the trailer are cut off: a 68-byte move with 10 surplus bytes is stored without
    // those 10. The check proved the buffer at least this long, so the resize never pads it. From
    // the next line on the buffer belongs to queued, and message.m_payload must not be used once
    // that is delivered.
    bytes.resize(kNetHeaderSize + message.m_header.m_length + kNetTrailerSize);
    queued->m_bytes = std::move(bytes);
    // A move from a node that is not host yet may have overtaken the host change. Holding it lets
    // TakeHostChange release it later, where dropping it would lose the move.
    if (channel != CHANNEL_STATE && !IsHost() && !IsSenderHost(sender))
        HoldRecord(channel, sender, std::move(queued));
    else
        m_context.m_mailbox->DeliverNetMessage(channel, std::move(queued));
}

void CNetworkEngine::HandleGameMessage(const CCheckedNetMessage& message, uint32_t sender)
{
    const uint32_t type = message.m_header.m_type;
    // These four change the setup, the options or the course of the game for the receiver. Chat,
    // clock, pause and statistics are matched to the sender's seats in their own methods instead.
    const bool hostOnly =
        type == kLexavantNetworkStartGameMessage || type == kLexavantNetworkSetupStateMessage ||
        type == kLexavantNetworkOptionsMessage || type == kLexavantNetworkRemovedMessage;
    if (hostOnly && !IsSenderHost(sender))
    {
        NetworkLog("CNetworkEngine::Process", "message %u from 0x%x, not the host: ignored", type,
                   sender);
        return;
    }
    // Several of the methods called below use m_handler without testing it, so this check must
    // stay ahead of the switch.
    if (!m_context.m_handler)
        return;
    switch (type)
    {
    case kLexavantNetworkStartGameMessage:
        NetworkLog("CNetworkEngine::Process",
                   "kLexavantNetworkStartGameMessage: fromID - %d toID - %d",
                   message.m_header.m_from, message.m_header.m_to);
        StartGameReceived(sender);
        break;
    case kLexavantNetworkSetupStateMessage:
        SetupReceived(message);
        break;
    case kLexavantNetworkOptionsMessage:
        OptionsReceived(message);
        break;
    case kLexavantNetworkChatMessage:
    case kLexavantNetworkQuickChatMessage:
        ChatReceived(message, sender);
        break;
    case kLexavantNetworkQuickSoundMessage:
    {
        const uint32_t number = GetLe32(message.m_payload);
        char name[32];
        CoreFormat(name, sizeof name, "QuickSound%d", number);
        // The number is unsigned, so one bound is enough: 3 plays QuickSound3, 10 plays nothing.
        if (number <= 9 && m_context.m_playSound)
            m_context.m_playSound(name);
        break;
    }
    case kLexavantNetworkClockMessage:
        ClockReceived(message, sender);
        break;
    case kLexavantNetworkPauseMessage:
        PauseReceived(message, sender);
        break;
    case kLexavantNetworkStatisticsMessage:
        StatisticsReceived(message, sender);
        break;
    case kLexavantNetworkRemovedMessage:
        RemovedReceived();
        break;
    default:
        break;
    }
}

// The start came from the host as it was when the start arrived, though it may have left since.
void CNetworkEngine::StartGameReceived(uint32_t host)
{
    const char* function = "CNetworkEngine::Process";
    m_gameStarted = 1;
    m_hostDeparted = false;
    m_hostNodeID = host;
    CoreNetNodeRecord record{};
    // The first index without a node ends the walk. The setup below needs the local id found here.
    for (int32_t index = 0; m_context.m_coreNet->CopyNodeByIndex(index, &record); ++index)
    {
        if (record.local)
            m_localNodeID = record.id;
    }
    COrvexGameEventHandler& handler = *m_context.m_handler;
    CGameSetup& setup = handler.GetNextGameSetup();
    setup.m_hostNode = m_hostNodeID;
    setup.m_localNode = m_localNodeID;
    NetworkLog(function, "m_NextGameSetup HostNodeID = 0x%x", setup.m_hostNode);
    NetworkLog(function, "m_NextGameSetup LocalNodeID = 0x%x", setup.m_localNode);
    for (const CGameSetupSeat& seat : setup.m_seats)
    {
        if (seat.m_kind == PT_EMPTY)
            continue;
        NetworkLog(function, "PlayerName = %s", seat.m_name);
        NetworkLog(function, seat.m_kind == PT_HUMAN ? "PlayerType = PT_HUMAN"
                             : seat.m_kind == PT_AI  ? "PlayerType = PT_AI"
                                                     : "PlayerType = PT_REMOTE");
        NetworkLog(function, "NodeID = 0x%x", seat.m_node);
    }
    // A machine on another screen has by now noted the start, the host and its own node id, but
    // goes no further.
    const int32_t screen = CurrentScreen();
    if (screen != kNetworkLobbyState && screen != kGamePreferencesState)
    {
        NetworkLog(function, "This node is not in the lobby, and will not enter the game.");
        return;
    }
    handler.StartGame();
    RequestScreen(kGameScreenState, CORE_TRANSITION_CHANGE);
}

void CNetworkEngine::SetupReceived(const CCheckedNetMessage& message)
{
    if (IsHost())
        return;
    COrvexGameEventHandler& handler = *m_context.m_handler;
    // Decoding goes into a copy, so a refused message leaves the handler's setup untouched.
    CGameSetup received = handler.GetNextGameSetup();
    if (!DecodeGameSetup(message.m_payload, message.m_header.m_length, received))
    {
        NetworkLog("CNetworkEngine::Process", "a setup that cannot be right: dropped");
        return;
    }
    handler.GetNextGameSetup() = received;
    // Seats played from this machine are tied to its own database entry; the node id of an empty
    // seat is not considered.
    for (int32_t seat = 0; seat < kGameSetupSeats; ++seat)
        if (received.m_seats[seat].m_kind != PT_EMPTY &&
            received.m_seats[seat].m_node == m_localNodeID)
            handler.SetNextDatabaseIndex(seat, m_ownPlayerIndex);
    NetworkLog("CNetworkEngine::Process",
               "kLexavantNetworkSetupStateMessage CurrentNumPlayers = %d", OccupiedSeats());
    m_seatsChanged = 1;
}

void CNetworkEngine::OptionsReceived(const CCheckedNetMessage& message)
{
    COrvexGameEventHandler& handler = *m_context.m_handler;
    // The last byte is kept apart and goes through StoreOption as the tournament mode. With five
    // bytes, indexes 0 to 3 would be set here and byte 4 stored below. The check fixed the
    // payload's length, so no index passes its end.
    for (uint32_t index = 0; index + 1 < kNetOptionBytes; ++index)
        handler.SetOption(static_cast<EGameOption>(index), message.m_payload[index]);
    handler.StoreOption(OPTION_TOURNAMENT_MODE, message.m_payload[kNetOptionBytes - 1]);
    m_optionsReceived = 1;
}

void CNetworkEngine::ShowLocalChatLine(int32_t player, const char* text)
{
    const int32_t screen = CurrentScreen();
    IGameInterface* ui =
        m_context.m_handlerContext ? m_context.m_handlerContext->m_interface : nullptr;
    // The lobby keeps the line in the history on any screen (the preferences above it) and
    // shows it only while it is current; without a lobby the in-game interface does the same,
    // so a line that comes in while the options cover the game is there when the panel opens.
    if (m_lobbyScreen && screen != kGameScreenState)
        m_lobbyScreen->AddChatLine(player, text);
    else if (ui)
        ui->AddChatLine(player, text);
}

// A line shows under a seat's name: only the machine of that seat may send it, and only the
// host may speak without a name.
bool CNetworkEngine::MaySpeakFor(uint16_t player, uint32_t sender)
{
    // The system line's number is tested first because it stands for no seat; another number must
    // be below kGameSetupSeats before it may index the seats.
    if (player == kSystemLinePlayer)
        return IsSenderHost(sender);
    const CGameSetup* setup = RunningSetup();
    return setup && player < kGameSetupSeats && setup->m_seats[player].m_kind != PT_EMPTY &&
           setup->m_seats[player].m_node == sender;
}

void CNetworkEngine::ChatReceived(const CCheckedNetMessage& message, uint32_t sender)
{
    const uint16_t player = message.Player();
    if (!MaySpeakFor(player, sender))
    {
        NetworkLog("CNetworkEngine::Process", "chat of seat %u from 0x%x, not its machine: ignored",
                   player, sender);
        return;
    }
    ShowLocalChatLine(player, message.m_text.c_str());
}

void CNetworkEngine::ClockReceived(const CCheckedNetMessage& message, uint32_t sender)
{
    const uint16_t seat = message.Player();
    const CGameSetup* setup = RunningSetup();
    // Only the machine that plays a seat tells its time.
    if (seat >= kGameSetupSeats || !setup || setup->m_seats[seat].m_kind == PT_EMPTY ||
        setup->m_seats[seat].m_node != sender)
        return;
    const uint32_t milliseconds = GetLe32(message.m_payload);
    m_context.m_handler->SetClock(seat, milliseconds);
    IGameInterface* ui =
        m_context.m_handlerContext ? m_context.m_handlerContext->m_interface : nullptr;
    if (ui)
        ui->ShowClock(seat, FormatTime(milliseconds).c_str());
}

void CNetworkEngine::PauseReceived(const CCheckedNetMessage& message, uint32_t sender)
{
    if (sender == m_localNodeID)
        return;
    const uint16_t seat = message.Player();
    const CGameSetup* setup = RunningSetup();
    // The second bound protects the seat array whatever m_playerCount says.
    if (!setup || seat >= setup->m_playerCount || seat >= kGameSetupSeats ||
        setup->m_seats[seat].m_node != sender)
        return;
    IGameInterface* ui =
        m_context.m_handlerContext ? m_context.m_handlerContext->m_interface : nullptr;
    if (!ui)
        return;
    char line[kChatTextLimit];
    CoreFormat(line, sizeof line,
               message.m_payload[0] ? "%s has paused the game." : "%s has resumed the game.",
               setup->m_seats[seat].m_name);
    ui->SetStatusLine(line);
}

void CNetworkEngine::StatisticsReceived(const CCheckedNetMessage& message, uint32_t sender)
{
    if (!IsHost())
        return;
    CGameSetup& setup = m_context.m_handler->GetNextGameSetup();
    // A machine may hold several seats, and each occupied one gets the figures. Their order is the
    // one SendPlayerStats writes: the third, at byte 8, is the best move score.
    for (CGameSetupSeat& seat : setup.m_seats)
    {
        if (seat.m_kind == PT_EMPTY || seat.m_node != sender)
            continue;
        for (int32_t index = 0; index < 4; ++index)
            seat.m_statistics[index] = static_cast<int32_t>(GetLe32(message.m_payload + 4 * index));
        m_seatsChanged = 1;
    }
}

void CNetworkEngine::RemovedReceived()
{
    if (IsHost())
        return;
    // The player list is reset before either way out: quitting after a lobby launch, or going back
    // to the connection choice.
    m_context.m_handler->ResetPlayerList();
    if (m_lobbyLaunch)
    {
        if (m_context.m_quit)
            m_context.m_quit();
        return;
    }
    RequestScreen(kConnectionChoiceState, CORE_TRANSITION_POP);
}
