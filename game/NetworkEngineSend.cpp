/*
 * Builds this machine's outgoing messages and gives them to the network library. The game message
 * methods lay out a payload and pass it to SendTypedMessage, which adds the header;
 * RemoteMessageSend does the same for channel messages. Both end in SendGameMessage, which alone
 * advances m_messageCounter. The payload sizes must match what CheckReceivedNetMessage demands, or
 * the receiver drops the message. Destination 0 is used for what is meant for the whole session.
 */
#include "game/NetworkEngine.h"
#include "game/OrvexGameEventHandler.h"
#include "game/OrvexHandlerContext.h"
#include "game/PlayerDatabase.h"
#include "wordgame/GameSetup.h"
#include "wordgame/LittleEndian.h"

#include <cstring>

bool CNetworkEngine::SendGameMessage(uint32_t from, uint32_t to, std::vector<uint8_t> message)
{
    const uint32_t result = m_context.m_coreNet->Send(
        from, to, false, true, static_cast<uint32_t>(message.size()), message.data());
    // The counter moves on after a successful send only, so the next game message after a failure
    // carries the same number again.
    if (result != CORENET_OK)
        return false;
    ++m_messageCounter;
    return true;
}

bool CNetworkEngine::SendTypedMessage(uint32_t type, uint16_t player, uint32_t to,
                                      const void* payload, uint32_t length)
{
    return SendGameMessage(
        m_localNodeID, to,
        BuildGameMessage(type, player, m_messageCounter, m_localNodeID, to, payload, length));
}

// Answers 0 when the library took the message and 2 when it did not.
int32_t CNetworkEngine::RemoteMessageSend(uint32_t from, uint32_t to, uint32_t kind,
                                          const void* payload, uint32_t length, int32_t channel)
{
    CNetMessagePtr message = BuildChannelMessage(from, to, kind, payload, length, channel);
    const char* name = NetChannelName(channel);
    NetworkLog("RemoteMessageSend", "%s to 0x%x", name ? name : "UNKNOWN", to);
    return SendGameMessage(from, to, std::move(message->m_bytes)) ? 0 : 2;
}

bool CNetworkEngine::BroadcastStartGame()
{
    // The start has nothing to tell, but its type requires a payload of exactly one byte.
    const uint8_t zero = 0;
    return SendTypedMessage(kLexavantNetworkStartGameMessage, 0, 0, &zero, 1);
}

int32_t CNetworkEngine::OccupiedSeats() const
{
    int32_t count = 0;
    if (!m_context.m_handler)
        return 0;
    const CGameSetup& setup = m_context.m_handler->GetNextGameSetup();
    for (const CGameSetupSeat& seat : setup.m_seats)
        count += seat.m_kind != PT_EMPTY ? 1 : 0;
    return count;
}

bool CNetworkEngine::BroadcastSetupState()
{
    if (!m_context.m_handler)
        return false;
    NetworkLog("BroadcastSetupState", "BroadcastSetupState CurrentNumPlayers = %d",
               OccupiedSeats());
    uint8_t bytes[kGameSetupWireSize];
    EncodeGameSetup(m_context.m_handler->GetNextGameSetup(), bytes);
    return SendTypedMessage(kLexavantNetworkSetupStateMessage, 0, 0, bytes, sizeof bytes);
}

bool CNetworkEngine::SendGameOptions()
{
    if (!m_context.m_handler)
        return false;
    uint8_t bytes[kNetOptionBytes];
    for (uint32_t index = 0; index < kNetOptionBytes; ++index)
        bytes[index] = m_context.m_handler->GetOption(static_cast<EGameOption>(index));
    return SendTypedMessage(kLexavantNetworkOptionsMessage, 0, 0, bytes, sizeof bytes);
}

bool CNetworkEngine::SendChat(const char* text, uint16_t player)
{
    // Null counts as empty text, and longer text is cut so that it fits kChatTextLimit with its
    // closing zero. "hi" goes out as three bytes, an empty line as a single zero.
    const size_t length = strnlen(text ? text : "", kChatTextLimit - 1);
    std::vector<char> payload(length + 1, 0);
    if (length > 0)
        std::memcpy(payload.data(), text, length);
    return SendTypedMessage(kLexavantNetworkChatMessage, player, 0, payload.data(),
                            static_cast<uint32_t>(payload.size()));
}

bool CNetworkEngine::SendQuickChat(uint32_t index, uint16_t player)
{
    // A quick chat travels as its full text in an ordinary chat message, so the receiver needs no
    // table. An index without a text sends nothing and answers false.
    const char* text = GetQuickChat(index);
    return text != nullptr && SendChat(text, player);
}

bool CNetworkEngine::SendQuickSound(uint32_t number, uint16_t player)
{
    // The number is not limited here; receivers play 0 to 9 and ignore the rest.
    uint8_t bytes[4];
    PutLe32(bytes, number);
    return SendTypedMessage(kLexavantNetworkQuickSoundMessage, player, 0, bytes, sizeof bytes);
}

bool CNetworkEngine::SendPlayerTime(uint32_t milliseconds, uint16_t player)
{
    uint8_t bytes[4];
    PutLe32(bytes, milliseconds);
    return SendTypedMessage(kLexavantNetworkClockMessage, player, 0, bytes, sizeof bytes);
}

bool CNetworkEngine::SendPause(uint16_t player, uint8_t paused)
{
    return SendTypedMessage(kLexavantNetworkPauseMessage, player, 0, &paused, 1);
}

bool CNetworkEngine::SendPlayerStats(const CoreNetNodeRecord& local)
{
    // Statistics are for the host, whose StatisticsReceived is the one that takes them, so the
    // host itself sends none.
    if (IsHost())
        return false;
    CPlayerDatabase* players =
        m_context.m_handlerContext ? m_context.m_handlerContext->m_playerDatabase : nullptr;
    // An index of -1 means the own player has not been looked up yet. If it is still negative
    // afterwards, or there is no database, four zeros are sent.
    if (m_ownPlayerIndex == -1)
        FindOrAddOwnPlayer(local);
    int32_t figures[4] = {};
    if (players && m_ownPlayerIndex >= 0)
    {
        figures[0] = players->GetBestGameScoreAll(m_ownPlayerIndex);
        figures[1] = players->GetFirstPlaces(m_ownPlayerIndex);
        figures[2] = players->GetBestMoveScore(m_ownPlayerIndex);
        figures[3] = players->GetRating(m_ownPlayerIndex);
    }
    uint8_t bytes[kNetStatisticsBytes];
    // StatisticsReceived reads the figures back by position, so their order must change on both
    // sides together.
    for (int32_t index = 0; index < 4; ++index)
        PutLe32(bytes + 4 * index, static_cast<uint32_t>(figures[index]));
    return SendTypedMessage(kLexavantNetworkStatisticsMessage, 0, 0, bytes, sizeof bytes);
}

bool CNetworkEngine::RemovePlayer(int32_t seat)
{
    NetworkLog("CNetworkEngine::RemovePlayer", "Player to be removed is: %d", seat);
    if (!IsHost() || !m_context.m_handler || seat < 0 || seat >= kGameSetupSeats)
        return false;
    const uint32_t node = m_context.m_handler->GetNextGameSetup().m_seats[seat].m_node;
    const uint8_t zero = 0;
    // This just tells the machine of that seat; the seat itself is not emptied here. The answer is
    // true even if the send failed.
    SendTypedMessage(kLexavantNetworkRemovedMessage, 0, node, &zero, 1);
    return true;
}
