/*
 * Sends turn records between machines and waits for the one that fits the local game position. The
 * sender stamps a record with a checksum of its game, and the receiver accepts it only when its
 * own game gives the same value. Records that are readable but belong to another position go back
 * to the mailbox, while unreadable ones are dropped. When the caller passes a CClientRecordCheck,
 * a record must also obey the rules for the seat it comes from before its checksum is compared.
 */
#include "wordgame/MoveRelay.h"

#include "wordgame/Event.h"
#include "wordgame/GameServices.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/RemoteMessage.h"

#include "plat/PlatClock.h"

#include <cstring>

namespace
{
bool IsTerminated(const char* text, size_t size)
{
    return std::memchr(text, 0, size) != nullptr;
}

// Needs a terminated string, so IsTerminated has to come first. The cast matters where char is
// signed: a byte of 200 would otherwise compare as negative and pass.
bool AllBelow128(const char* text)
{
    for (; *text != 0; ++text)
    {
        if (static_cast<unsigned char>(*text) >= 128)
            return false;
    }
    return true;
}

bool IsLetter(char code)
{
    return code >= 'a' && code <= 'z';
}

// The caller has already found m_line to be 0 or more. On a board of 15, a word of 5 letters may
// start at 10 but not at 11.
bool IsAcceptablePlacement(const CMove& record, const CGameState& game, size_t length)
{
    const int32_t size = game.GetBoardSize();
    if (length == 0 || record.m_line >= size || record.m_start < 0 ||
        record.m_start + static_cast<int32_t>(length) > size || record.m_across > 1)
        return false;
    for (size_t index = 0; index < length; ++index)
    {
        if (!IsLetter(record.m_word[index]))
            return false;
    }
    // A blank is an index into the word, or -1 for none: a 4-letter word allows -1 to 3.
    for (int8_t blank : {record.m_blank1, record.m_blank2})
    {
        if (blank < -1 || blank >= static_cast<int32_t>(length))
            return false;
    }
    // Counts the squares under the word that are still empty. A 4-letter word across one letter
    // already on the board must claim 3 tiles, and one that lays no tile is refused.
    int32_t laid = 0;
    for (size_t index = 0; index < length; ++index)
    {
        const int32_t position = record.m_start + static_cast<int32_t>(index);
        const int32_t row = record.m_across ? record.m_line : position;
        const int32_t column = record.m_across ? position : record.m_line;
        if (game.GetLetter(row, column) == 0)
            ++laid;
    }
    return laid > 0 && record.m_tileCount == laid;
}

// A pass has length 0 and needs no leave from CanExchangeNow. In an exchange "?" is accepted
// beside the letters.
bool IsAcceptablePassOrExchange(const CMove& record, const CGameState& game, size_t length)
{
    for (size_t index = 0; index < length; ++index)
    {
        if (!IsLetter(record.m_word[index]) && record.m_word[index] != '?')
            return false;
    }
    if (record.m_tileCount != length)
        return false;
    return length == 0 || game.CanExchangeNow();
}
} // namespace

int32_t SendMoveToPeers(IGameServices& services, uint32_t fromNode, uint32_t toNode, CMove& record,
                        const CGameState& game, int32_t channel, int32_t n)
{
    // The checksum must be set before Encode copies it, and it stays in the caller's record.
    record.m_checksum = game.ComputeChecksum(n, record.IsChallenge());
    uint8_t bytes[kMoveRecordSize];
    record.Encode(bytes);
    return services.RemoteMessageSend(fromNode, toNode, kNetKindMove, bytes, sizeof bytes, channel);
}

// Plays the challenge on a copy, so game is untouched whatever the result. Move n - 1 is looked up
// afterwards, hence n must be at least 1. The checksum is computed with true, as SendMoveToPeers
// does for a challenge.
bool CheckPeerChallenge(const CMove& record, const CGameState& game, int32_t n)
{
    if (n < 1)
        return false;
    CGameState copy(game);
    CMove applied = record;
    if (copy.DoMove(&applied, nullptr) != 0)
        return false;
    if (copy.GetMove(n - 1)->m_challengedBy >= 0)
        return false;
    return record.m_checksum == copy.ComputeChecksum(n, true);
}

// Returns 0 with *record filled, or -1 with it untouched when the time runs out, an event ends the
// wait or no message is taken.
int32_t WaitForPeerMove(IGameServices& services, CMove* record, const CGameState& game,
                        int32_t channel, uint32_t timeLimitMs, CEvent* const* events,
                        int eventCount, int32_t n, uint32_t sender, const CClientRecordCheck* check)
{
    // The limit holds for the whole wait, however often a record goes back to the mailbox.
    const uint32_t start = PlatTickCount();
    for (;;)
    {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32.
        const uint32_t elapsed = PlatTickCount() - start;
        if (timeLimitMs != PLAT_INFINITE && elapsed > timeLimitMs)
            return -1;
        const uint32_t left = timeLimitMs == PLAT_INFINITE ? PLAT_INFINITE : timeLimitMs - elapsed;
        CNetMessagePtr message;
        if (RemoteMessageGet(services, message, channel, left, events, eventCount) !=
            kRemoteMessageTaken)
            return -1;
        uint8_t bytes[kMoveRecordSize];
        CMove received;
        const bool fromSender = message->Sender() == sender;
        const bool readable = message->Kind() == kNetKindMove &&
                              CopyNetMessagePayload(message.get(), bytes, sizeof bytes) &&
                              received.Decode(bytes);
        // Without a check, a readable record from another sender is not dropped here; it fails the
        // test below and goes back to the mailbox.
        if (!readable || (check != nullptr &&
                          (!fromSender || !IsAcceptableClientRecord(received, game, *check))))
        {
            // Nothing a peer of ours sends: drop it, as a refused move.
            FreeNetMessage(std::move(message));
            continue;
        }
        // A client takes only its host's relays: those of a new host wait until this machine
        // has followed the host change.
        const bool accepted =
            fromSender && (received.m_checksum == game.ComputeChecksum(n, false) ||
                           (received.IsChallenge() && CheckPeerChallenge(received, game, n)));
        if (accepted)
        {
            FreeNetMessage(std::move(message));
            *record = received;
            return 0;
        }
        // A record of another position: it waits in the mailbox for its own.
        services.DeliverNetMessage(channel, std::move(message));
        // The pause after the return keeps the loop from taking the same message again at once and
        // spinning. With events it waits on them, so they can still end the wait.
        if (eventCount > 0)
        {
            if (WaitForEvents(events, eventCount, kRemoteMessagePollMs) != PLAT_WAIT_TIMEOUT)
                return -1;
        }
        else
            PlatSleep(kRemoteMessagePollMs);
    }
}

bool IsAcceptableClientRecord(const CMove& record, const CGameState& game,
                              const CClientRecordCheck& check)
{
    // Must come first, as the strlen below needs the terminator.
    if (!IsTerminated(record.m_word, sizeof record.m_word) || !AllBelow128(record.m_word))
        return false;
    if (record.m_drawnValid != 0 || record.m_withdrawn != 0 || record.m_droppedTurn != 0 ||
        record.m_noChallenge != 0 || record.m_lostTurnOf != -1 || record.m_challengedBy != -1 ||
        record.m_letterSetDraws > record.m_tileCount || record.m_tileCount >= sizeof record.m_drawn)
        return false;
    const size_t length = std::strlen(record.m_word);
    const bool placement = record.m_line >= 0;
    if (check.m_penaltyRound)
        return record.m_adjustment != 0 && record.m_score <= 0 && !placement &&
               record.m_challenger < 0 && length == 0;
    if (record.m_adjustment != 0)
        return false;
    // Tested before the seat on turn, because a challenge is judged by CanChallenge instead.
    if (record.m_challenger >= 0)
        return record.m_challenger == check.m_seat && !placement && length == 0 &&
               game.CanChallenge(check.m_seat);
    if (game.GetSeatOnTurn() != check.m_seat)
        return false;
    return placement ? IsAcceptablePlacement(record, game, length)
                     : IsAcceptablePassOrExchange(record, game, length);
}
