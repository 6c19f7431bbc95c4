// The base of the event handlers: the dispatch of the referee's requests to one slot each,
// the next game's setup, the words of the last play, the automatic player and the small
// queries on the running game. The candidates and the tutor's hints have files of their own.

#include "game/AbstractOrvexEventHandler.h"

#include "core/CoreDebug.h"
#include "game/GameInterface.h"
#include "game/GameTexts.h"
#include "game/GenericData.h"
#include "game/PlayBoard.h"
#include "plat/PlatClock.h"
#include "wordgame/GameController.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Hint.h"
#include "wordgame/Referee.h"
#include "wordgame/RequestMessages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Marks a message whose request has no place in m_requests, so HandleMessage must not index with
// it.
constexpr int32_t kNoField = -1;

enum EStoreRule
{
    STORE_AND_CLEAR, // the request is kept, every other but get-time-used is dropped
    STORE_ONLY,      // kept; nothing is dropped
    CLEAR_ONLY,      // nothing kept; the others are dropped
    NOTHING          // neither
};

// Ties a message to the place its request is kept, to what happens to the pending ones, and to the
// slot that answers it. The slots take no arguments and find their request in m_requests.
struct CDispatchEntry
{
    uint32_t m_message;
    const char* m_name;
    int32_t m_field;
    EStoreRule m_rule;
    void (CAbstractOrvexEventHandler::*m_slot)();
};

// A challenge request may come while another local seat's move request is pending, and the
// time used is asked for while a notification is held: neither drops anything.
const CDispatchEntry kDispatch[] = {
    {KUJM_GET_MOVE, "KUJM_GET_MOVE", REQUEST_GET_MOVE, STORE_AND_CLEAR,
     &CAbstractOrvexEventHandler::ReceivedGetMove},
    {KUJM_NEW_GAME, "KUJM_NEW_GAME", kNoField, CLEAR_ONLY,
     &CAbstractOrvexEventHandler::ReceivedNewGame},
    {KUJM_END_MOVE_NOW, "KUJM_END_MOVE_NOW", REQUEST_END_MOVE_NOW, STORE_AND_CLEAR,
     &CAbstractOrvexEventHandler::ReceivedEndMoveNow},
    {KUJM_GET_CHALLENGE, "KUJM_GET_CHALLENGE", REQUEST_GET_CHALLENGE, STORE_ONLY,
     &CAbstractOrvexEventHandler::ReceivedGetChallenge},
    {KUJM_END_CHALLENGE_NOW, "KUJM_END_CHALLENGE_NOW", REQUEST_END_CHALLENGE_NOW, STORE_AND_CLEAR,
     &CAbstractOrvexEventHandler::ReceivedEndChallengeNow},
    {KUJM_NOTIFY_MOVE, "KUJM_NOTIFY_MOVE", REQUEST_NOTIFY_MOVE, STORE_AND_CLEAR,
     &CAbstractOrvexEventHandler::ReceivedNotifyMove},
    {KUJM_SET_STATE, "KUJM_SET_STATE", REQUEST_SET_STATE, STORE_AND_CLEAR,
     &CAbstractOrvexEventHandler::ReceivedSetState},
    {KUJM_REMOVE_PLAYER, "KUJM_REMOVE_PLAYER", REQUEST_REMOVE_PLAYER, STORE_AND_CLEAR,
     &CAbstractOrvexEventHandler::ReceivedRemovePlayer},
    {KUJM_MIGRATE_HOST, "KUJM_MIGRATE_HOST", REQUEST_MIGRATE_HOST, STORE_AND_CLEAR,
     &CAbstractOrvexEventHandler::ReceivedMigrateHost},
    {KUJM_CHANGE_HOST, "KUJM_CHANGE_HOST", REQUEST_CHANGE_HOST, STORE_AND_CLEAR,
     &CAbstractOrvexEventHandler::ReceivedChangeHost},
    {KUJM_END_OF_GAME, "KUJM_END_OF_GAME", REQUEST_END_OF_GAME, STORE_AND_CLEAR,
     &CAbstractOrvexEventHandler::ReceivedEndOfGame},
    {KUJM_CHAT, "KUJM_CHAT", kNoField, NOTHING, &CAbstractOrvexEventHandler::ReceivedChat},
    {KUJM_GET_TIME_USED, "KUJM_GET_TIME_USED", REQUEST_GET_TIME_USED, STORE_ONLY,
     &CAbstractOrvexEventHandler::ReceivedGetTimeUsed},
};

// Null means the message is not in the table, which HandleMessage reports as 0.
const CDispatchEntry* FindDispatch(uint32_t message)
{
    for (const CDispatchEntry& entry : kDispatch)
        if (entry.m_message == message)
            return &entry;
    return nullptr;
}

} // namespace

// Covers the whole seat array, not just the first playerCount seats, so nothing from an earlier
// setup shows up when the count is raised later.
void ResetGameSetup(CGameSetup* setup, uint32_t playerCount)
{
    setup->m_mode = 15;
    setup->m_lesson = 3;
    setup->m_playerCount = playerCount;
    setup->m_reserved = 0;
    setup->m_firstLocalHuman = 0;
    setup->m_localNode = UINT32_MAX;
    setup->m_hostNode = UINT32_MAX;
    for (CGameSetupSeat& seat : setup->m_seats)
    {
        // The fresh seat comes first, because assigning it afterwards would wipe the two values
        // set below.
        seat = CGameSetupSeat();
        seat.m_strength = 1;
        seat.m_node = UINT32_MAX;
    }
}

CAbstractOrvexEventHandler::CAbstractOrvexEventHandler(COrvexHandlerContext* context)
    : m_context(context)
{
    for (CMove& candidate : m_candidates)
        candidate.m_score = -1;
    ResetGameSetup(&m_NextGameSetup, 1);
}

CAbstractOrvexEventHandler::~CAbstractOrvexEventHandler() = default;

void CAbstractOrvexEventHandler::Trace(const char* text) const
{
    CoreDebugPrint(text);
}

// Returns 1 once a slot has run, and 0 when the handler is inactive or the message unknown; in
// that case the pending requests are left alone.
int32_t CAbstractOrvexEventHandler::HandleMessage(uint32_t message, const CHandlerRequest& request)
{
    const CDispatchEntry* entry = m_active ? FindDispatch(message) : nullptr;
    if (!entry)
        return 0;
    char trace[96];
    std::snprintf(trace, sizeof trace, "event handler: %s", entry->m_name);
    Trace(trace);
    // Dropping comes before storing: the loop also frees the message's own field, so the other
    // order would lose the request just received.
    if (entry->m_rule == STORE_AND_CLEAR || entry->m_rule == CLEAR_ONLY)
        for (int32_t field = 0; field < REQUEST_FIELD_COUNT; ++field)
            if (field != REQUEST_GET_TIME_USED)
                FreeRequest(static_cast<ERequestField>(field));
    // The request has to be in place before the slot runs, as the slot is called without it.
    if (entry->m_field != kNoField && entry->m_rule != CLEAR_ONLY)
        m_requests[entry->m_field] = request;
    (this->*entry->m_slot)();
    return 1;
}

// Makes the handler active for this controller and forgets the previous game. Unlike
// ClearMessageParams, it also resets the get-time-used request, since no old request may outlive
// the change of controller.
void CAbstractOrvexEventHandler::Reset(CGameController* controller)
{
    m_active = 1;
    m_lastTick = PlatTickCount();
    m_controller = controller;
    for (CHandlerRequest& request : m_requests)
        request.Reset();
    ResetWordList();
    ResetMoveSearch();
    m_hintDisplay = CHintDisplay();
    m_gameInProgress = 0;
    ResetGameSetup(&m_NextGameSetup, 1);
}

// Drops the pending requests by the same rule as HandleMessage, sparing get-time-used, which may
// be asked while another request is held.
void CAbstractOrvexEventHandler::ClearMessageParams()
{
    for (int32_t field = 0; field < REQUEST_FIELD_COUNT; ++field)
        if (field != REQUEST_GET_TIME_USED)
            FreeRequest(static_cast<ERequestField>(field));
}

void CAbstractOrvexEventHandler::ResetWordList()
{
    for (std::string& word : m_playedWords)
        word.clear();
    m_playedWordCount = 0;
}

// Works on a copy of the game state, so the rack is read without holding the referee's lock. The
// result is empty when no game is running.
std::string CAbstractOrvexEventHandler::GetCurrentPlayerRack()
{
    if (!m_gameInProgress || !m_controller)
        return std::string();
    const CGameState game = m_controller->GetReferee().CopyGameState();
    // Guards the remainder below against a division by zero.
    if (game.GetPlayerCount() <= 0)
        return std::string();
    // The seat to move follows from the move count: after 7 moves with 3 players it is 7 % 3, seat
    // 1.
    return game.GetRack(game.GetMoveCount() % game.GetPlayerCount());
}

int32_t CAbstractOrvexEventHandler::GetGameStateScore(int32_t seat)
{
    if (!m_controller)
        return 0;
    // The lock lives until the function returns, so the score is read while it is held. The same
    // pattern serves the other queries that use the live state instead of a copy.
    auto lock = m_controller->GetReferee().LockGame();
    return m_controller->GetReferee().GetGameState().GetPlayerScore(seat);
}

// True is possible only while a move request with a game is pending; the answer comes from that
// request's game, not from the referee's.
bool CAbstractOrvexEventHandler::CanExchangeNow() const
{
    const CPlayerRequestPtr& request = m_requests[REQUEST_GET_MOVE].m_player;
    return request && request->m_game && request->m_game->CanExchangeNow();
}

// A pending move request decides first, with its own game and seat. Failing that, a pending
// challenge request is judged on a copy of the referee's state. With neither, there is nothing to
// challenge.
bool CAbstractOrvexEventHandler::CanChallenge()
{
    const CPlayerRequestPtr& move = m_requests[REQUEST_GET_MOVE].m_player;
    const CPlayerRequestPtr& challenge = m_requests[REQUEST_GET_CHALLENGE].m_player;
    // A negative mover means there is no last play to attribute, which counts as not played by the
    // computer.
    auto lastPlayByComputer = [this](const CGameState& game)
    {
        const int32_t mover = game.GetLastMover(true);
        return mover >= 0 && GetPlayerType(mover, false) == static_cast<int32_t>(PT_AI);
    };
    if (move && move->m_game)
        return move->m_game->CanChallenge(static_cast<int32_t>(move->Seat())) &&
               (!m_gameInProgress || !lastPlayByComputer(*move->m_game));
    if (challenge && m_controller)
        return !lastPlayByComputer(m_controller->GetReferee().CopyGameState());
    return false;
}

// Hands the last play's words to the interface and reports whether the play was valid. A play that
// formed an invalid word adds nothing and gives false. Words beyond kPlayedWordCount are left out.
bool CAbstractOrvexEventHandler::AddWordsOfMove(const CGameState& game)
{
    if (game.LastMoveFormedInvalidWord())
        return false;
    const int32_t count = std::min(game.GetLastWordCount(), kPlayedWordCount);
    for (int32_t index = 0; index < count; ++index)
        m_playedWords[index] = game.GetLastWord(index);
    for (int32_t index = 0; index < count; ++index)
    {
        if (m_context->m_interface)
            m_context->m_interface->AddPlayedWord(m_playedWords[index].c_str());
        // Cleared even when there is no interface, so no word lingers for a later play.
        m_playedWords[index].clear();
    }
    return true;
}

// Plays for the local seat: one candidate is computed, candidate 0 is put on the board, and the
// move is committed as a human's would be. Each step relies on the one before it.
void CAbstractOrvexEventHandler::CommitBestCandidate()
{
    ComputeCandidateMoves(1);
    ShowCandidateOnBoard(0);
    CommitHumanMove();
}

void CAbstractOrvexEventHandler::OnTick()
{
    const uint32_t now = PlatTickCount();
    // The max keeps a negative setting from turning into a huge unsigned wait: -1 would become
    // 4294967295 ms. As it is, 0 or less lets a commit happen on every tick.
    if (!m_autoCommit ||
        now - m_lastTick < static_cast<uint32_t>(std::max(g_GenericData.m_autoCommitMs, 0)))
        return;
    if (m_requests[REQUEST_GET_MOVE].m_player)
        CommitBestCandidate();
    // The wait starts over even when no move was pending, so a request that arrives just
    // afterwards may wait up to a full interval.
    m_lastTick = now;
}

void CAbstractOrvexEventHandler::SetAutoCommit(uint8_t on)
{
    // Reduced to 0 or 1 so that the comparison sees states, not values: 2 while already on is no
    // change and must not commit again.
    on = on ? 1 : 0;
    if (on == m_autoCommit)
        return;
    m_autoCommit = on;
    // The automatic player plays without the board's effects; the player's option stays as the
    // player chose it, whenever the program ends.
    if (IPlayBoard* board = m_context->m_playBoard)
        board->PauseBoardAnimations(on != 0);
    if (on)
    {
        // A move already pending is played at once; the interval counts from here for the next
        // one.
        if (m_requests[REQUEST_GET_MOVE].m_player)
            CommitBestCandidate();
        m_lastTick = PlatTickCount();
    }
}

// Answers 0 without a controller, for a seat out of range, and outside a running game unless
// evenWithoutGame is set, which lets the setup be asked before play starts.
int32_t CAbstractOrvexEventHandler::GetPlayerType(int32_t seat, bool evenWithoutGame) const
{
    if (!m_controller || (!m_gameInProgress && !evenWithoutGame))
        return 0;
    const CGameSetup& setup = m_controller->GetSetup();
    // The last test protects the seat array should the setup's player count exceed it.
    if (seat < 0 || seat >= static_cast<int32_t>(setup.m_playerCount) || seat >= kGameSetupSeats)
        return 0;
    return static_cast<int32_t>(setup.m_seats[seat].m_kind);
}

// With a prefix or suffix in the rules, the target is its length plus the letters on seat 0's
// rack: prefix "re" and 5 letters give 7. A prefix outranks a suffix, and with neither the rules'
// longest word length is the answer.
int32_t CAbstractOrvexEventHandler::GetTargetWordLength()
{
    if (!m_controller)
        return 0;
    auto lock = m_controller->GetReferee().LockGame();
    const CGameState& game = m_controller->GetReferee().GetGameState();
    const CGameRules* rules = m_controller->GetReferee().GetRules();
    if (!rules)
        return 0;
    const int32_t rack =
        game.GetPlayerCount() > 0 ? static_cast<int32_t>(std::strlen(game.GetRack(0))) : 0;
    // strnlen stops at the field's size, so a prefix that fills it without a terminator is still
    // measured correctly.
    if (rules->m_prefix[0])
        return static_cast<int32_t>(strnlen(rules->m_prefix, sizeof rules->m_prefix)) + rack;
    if (rules->m_suffix[0])
        return static_cast<int32_t>(strnlen(rules->m_suffix, sizeof rules->m_suffix)) + rack;
    return rules->m_maxWordLength;
}

int32_t CAbstractOrvexEventHandler::GetMoveCount()
{
    if (!m_controller)
        return 0;
    auto lock = m_controller->GetReferee().LockGame();
    return m_controller->GetReferee().GetGameState().GetMoveCount();
}

// On false the caller's string is left untouched.
bool CAbstractOrvexEventHandler::GetMoveWord(int32_t index, std::string* word)
{
    if (!m_controller || index < 0)
        return false;
    auto lock = m_controller->GetReferee().LockGame();
    const CGameState& game = m_controller->GetReferee().GetGameState();
    // Tested under the same lock as the read below, so the count cannot shrink in between through
    // anyone who takes that lock.
    if (index >= game.GetMoveCount())
        return false;
    const CMove* move = game.GetMove(index);
    *word = std::string(move->m_word, strnlen(move->m_word, kMoveWordSize));
    return true;
}

// Null and empty words are refused before the lock is taken; a referee without rules accepts
// nothing.
bool CAbstractOrvexEventHandler::IsWordInLexicon(const char* word)
{
    if (!m_controller || !word || !word[0])
        return false;
    auto lock = m_controller->GetReferee().LockGame();
    const CGameRules* rules = m_controller->GetReferee().GetRules();
    return rules && rules->IsWordAccepted(word);
}

// Mini-game modes 5 and 6 outrank the lesson, so the table is searched only in other modes. Lesson
// 11 gives text 70; lesson 3, which ResetGameSetup sets, has no row.
void CAbstractOrvexEventHandler::ShowModeHint()
{
    static const struct
    {
        int32_t m_lesson;
        uint32_t m_text;
    } kLessonHints[] = {{4, 68},  {5, 69},  {11, 70}, {12, 73}, {13, 72},
                        {14, 71}, {15, 76}, {16, 75}, {17, 74}};
    // Zero stands for no hint and leaves the status line as it was.
    uint32_t text = 0;
    if (m_miniGameMode == 5)
        text = 78;
    else if (m_miniGameMode == 6)
        text = 77;
    else
        for (const auto& hint : kLessonHints)
            if (hint.m_lesson == static_cast<int32_t>(m_NextGameSetup.m_lesson))
                text = hint.m_text;
    if (text && m_context->m_interface)
        m_context->m_interface->SetStatusLine(GetGameText(text).c_str());
}
