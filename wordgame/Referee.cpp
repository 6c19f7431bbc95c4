/*
 * Runs a game from its first request to its last record. RunLoop asks the players for an answer,
 * applies it to m_game with ApplyRecord, passes the record to the players with NotifyAll and calls
 * the step callback, until the game is over or a halt is requested. With slot threads, each seat
 * is asked on a thread of its own and the loop has another; without them, everything runs inside
 * StartLoop. m_runLock guards the running and halt flags and m_gameLock the game, while events
 * carry requests, completed answers and interruptions between the threads.
 */
#include "wordgame/Referee.h"

#include "plat/PlatClock.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameServices.h"
#include "wordgame/RemoteMessage.h"
#include "wordgame/StartThread.h"
#include "wordgame/StartingPositions.h"

#include <cstring>
#include <ctime>
#include <sstream>
#include <string>

namespace
{
// Every referee of the program takes the next seed of one sequence, as the draws must differ
// from game to game and from machine to machine.
std::atomic<uint32_t> g_refereeSeed{1999};

// fetch_add returns the value before the addition, so step is added again to return the value just
// stored: from 1999 a step of 100 gives 2099. The addition is atomic, so referees made on
// different threads each advance the sequence.
uint32_t NextRefereeSeed()
{
    const uint32_t step = static_cast<uint32_t>(std::time(nullptr)) * 16357u;
    return g_refereeSeed.fetch_add(step) + step;
}

// The record that stands for no answer. Slots are filled with it before each request, and the
// collecting methods take a record as an answer only when its m_noChallenge is 0.
CMove NoChallenge()
{
    CMove record("");
    record.InitNoChallenge();
    return record;
}
} // namespace

// Each slot thread gets the address of its entry in m_slotStarts, which holds a pointer to this
// object, so the entry is filled before the thread starts and the referee must stay at one
// address.
CReferee::CReferee(IGameServices* services, bool slotThreads)
    : m_services(services), m_slotThreads(slotThreads), m_generator(NextRefereeSeed())
{
    for (int seat = 0; seat < kRefereeSlots; ++seat)
    {
        m_slots[seat].m_answer = NoChallenge();
        m_slotStarts[seat] = {this, seat};
        if (m_slotThreads)
            m_slots[seat].m_thread = StartThread(SlotThread, &m_slotStarts[seat]);
    }
}

std::unique_ptr<CReferee> CreateReferee(IGameServices* services)
{
    return std::make_unique<CReferee>(services);
}

// The loop is halted first, so no request is under way when the slots are told to quit. m_quit is
// set before the event, as the thread looks at it on waking, and the join keeps the slot's members
// alive until the thread has left them.
CReferee::~CReferee()
{
    Halt(false);
    for (CSlot& slot : m_slots)
    {
        slot.m_quit = true;
        slot.m_requestEvent.Set();
        slot.m_thread.Join();
    }
}

uint32_t CReferee::SlotThread(void* argument)
{
    const CSlotStart* start = static_cast<const CSlotStart*>(argument);
    CSlot& slot = start->m_referee->m_slots[start->m_seat];
    for (;;)
    {
        slot.m_requestEvent.Wait(PLAT_INFINITE);
        if (slot.m_quit)
            break;
        if (slot.m_player && !slot.m_removed)
            AskPlayerForMove(*slot.m_player, &slot.m_answer, &slot.m_endOfMoveEvent,
                             &slot.m_endOfGameEvent);
        // Set for an empty or removed seat too: CollectMoves waits for one done event from each
        // slot and would otherwise never return.
        slot.m_doneEvent.Set();
    }
    return 0;
}

// Releases the players of seats the new game does not have: going from four players to two drops
// those in seats 2 and 3. Seats that remain keep theirs. The loop uses these players without a
// lock, so it must have stopped before this is called.
void CReferee::Reset(CGameRules* rules, int32_t playerCount, bool host)
{
    m_host = host;
    const int32_t oldCount = m_game.GetPlayerCount();
    for (int32_t seat = playerCount; seat < oldCount && seat < kRefereeSlots; ++seat)
    {
        if (seat >= 0)
            m_slots[seat].m_player.reset();
    }
    m_rules = rules;
    auto lock = LockGame();
    m_game.Init(rules, playerCount);
}

void CReferee::SetPlayer(CPlayerPtr player, int32_t seat)
{
    if (seat < 0 || seat >= kRefereeSlots)
        return;
    m_slots[seat].m_player = std::move(player);
    m_slots[seat].m_removed = false;
    auto lock = LockGame();
    m_game.SetPlayerRemoved(seat, false);
}

// The player object stays in its slot, since a request to it may still be running; the flag keeps
// later turns from asking it. The mark is kept twice, in the slot for the loop and in the game's
// own record.
void CReferee::RemovePlayer(int32_t seat)
{
    if (seat < 0 || seat >= kRefereeSlots)
        return;
    m_slots[seat].m_removed = true;
    auto lock = LockGame();
    m_game.SetPlayerRemoved(seat, true);
}

bool CReferee::IsGameDealt() const
{
    auto lock = LockGame();
    if (m_game.GetMoveCount() > 0)
        return true;
    for (int32_t seat = 0; seat < m_game.GetPlayerCount(); ++seat)
        if (m_game.GetRack(seat)[0] != 0)
            return true;
    return false;
}

bool CReferee::IsSlotRemoved(int32_t seat) const
{
    return seat >= 0 && seat < kRefereeSlots && m_slots[seat].m_removed;
}

void CReferee::SetPlayerNetworkInfo(int32_t seat, uint32_t hostNode, bool becomeHost, uint32_t node)
{
    if (CPlayer* player = GetPlayer(seat))
        player->SetNetworkInfo(hostNode, becomeHost, node);
}

void CReferee::SetCallback(StepCallback callback, void* argument)
{
    m_callback = callback;
    m_callbackArgument = argument;
}

CPlayer* CReferee::GetPlayer(int32_t seat) const
{
    return seat >= 0 && seat < kRefereeSlots ? m_slots[seat].m_player.get() : nullptr;
}

// The caller must keep the returned lock in a named variable: the game is guarded only as long as
// that object lives.
std::unique_lock<CCriticalSection> CReferee::LockGame() const
{
    return std::unique_lock<CCriticalSection>(m_gameLock);
}

CGameState CReferee::CopyGameState() const
{
    // The returned copy is built before the lock is released, so a caller gets one whole position
    // and can read it while the loop plays on.
    auto lock = LockGame();
    return m_game;
}

void CReferee::SaveGame(std::ostream& stream) const
{
    auto lock = LockGame();
    m_game.Save(stream);
}

bool CReferee::LoadGame(std::istream& stream)
{
    auto lock = LockGame();
    return m_game.Load(stream);
}

void CReferee::SetupMiniGame(const CGameSetup& setup)
{
    if (!m_host || m_rules == nullptr)
        return;
    auto lock = LockGame();
    SetUpSchoolRound(m_rules, &m_game, setup, &m_generator);
}

bool CReferee::IsRunning() const
{
    std::lock_guard lock(m_runLock);
    return m_running;
}

bool CReferee::HaltRequested() const
{
    std::lock_guard lock(m_runLock);
    return m_haltRequested;
}

// Stops the loop and returns whether it was running. The wake event ends the loop's own waits, and
// the end-of-game events end the requests to players. The wait releases m_runLock, which
// FinishLoop needs to clear m_running. The loop's own thread, and so the step callback, must not
// call this during a game: it would wait for itself.
bool CReferee::Halt(bool keepPlayers)
{
    bool wasRunning = false;
    {
        std::unique_lock lock(m_runLock);
        wasRunning = m_running;
        if (wasRunning)
        {
            m_haltRequested = true;
            m_wakeEvent.Set();
            for (CSlot& slot : m_slots)
                slot.m_endOfGameEvent.Set();
            m_runChanged.wait(lock, [this] { return !m_running; });
        }
    }
    // m_running is cleared shortly before the thread ends, so the join is still needed before
    // players are released or the referee is destroyed.
    m_loopThread.Join();
    if (!keepPlayers)
    {
        for (CSlot& slot : m_slots)
            slot.m_player.reset();
        auto lock = LockGame();
        m_game.Clear();
    }
    return wasRunning;
}

bool CReferee::PlayNewGame()
{
    return StartLoop(true);
}

bool CReferee::ResumeGame()
{
    return StartLoop(false);
}

// Returns false without rules or while a loop runs. With slot threads it returns as soon as the
// loop thread is started; without them it returns after the loop has ended.
bool CReferee::StartLoop(bool newGame)
{
    if (m_rules == nullptr)
        return false;
    {
        std::lock_guard lock(m_runLock);
        if (m_running)
            return false;
    }
    m_loopThread.Join();
    {
        std::lock_guard lock(m_runLock);
        m_running = true;
        m_haltRequested = false;
    }
    // A wake left over from an earlier game would make the first CollectMoves report an
    // interruption and end the new game at once.
    m_wakeEvent.Reset();
    if (!m_slotThreads)
    {
        RunLoop(newGame);
        FinishLoop();
        return true;
    }
    m_loopThread = StartThread(newGame ? PlayNewGameThread : ResumeGameThread, this);
    return true;
}

uint32_t CReferee::PlayNewGameThread(void* argument)
{
    CReferee* referee = static_cast<CReferee*>(argument);
    referee->RunLoop(true);
    referee->FinishLoop();
    return 0;
}

uint32_t CReferee::ResumeGameThread(void* argument)
{
    CReferee* referee = static_cast<CReferee*>(argument);
    referee->RunLoop(false);
    referee->FinishLoop();
    return 0;
}

void CReferee::FinishLoop()
{
    {
        std::lock_guard lock(m_runLock);
        m_running = false;
    }
    m_runChanged.notify_all();
}

void CReferee::Step()
{
    if (m_callback != nullptr)
        m_callback(m_callbackArgument);
}

// Replaces this machine's game with the one the host sends. False on a timeout, an interruption or
// a message that cannot be read, and RunLoop then ends without attaching the players.
bool CReferee::ReceiveClientGame()
{
    CNetMessagePtr message;
    CEvent* events[] = {&m_wakeEvent};
    // A game from any other machine than the host is not ours to play: it is dropped, and the
    // wait for the host's goes on within the same limit.
    const uint32_t start = PlatTickCount();
    for (;;)
    {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms. The test against the limit comes first, so the remaining time passed on cannot go
        // below 0.
        const uint32_t elapsed = PlatTickCount() - start;
        if (elapsed > kClientStateWaitMs ||
            RemoteMessageGet(*m_services, message, CHANNEL_STATE, kClientStateWaitMs - elapsed,
                             events, 1) != kRemoteMessageTaken)
            return false;
        if (message->Sender() == m_hostNode)
            break;
        FreeNetMessage(std::move(message));
    }
    const bool readable = message->Kind() == kNetKindState && message->IsWellFormed();
    const uint32_t sender = message->Sender();
    // The payload is copied into the stream before the message that owns it is freed.
    std::istringstream text(readable
                                ? std::string(reinterpret_cast<const char*>(message->Payload()),
                                              message->PayloadLength())
                                : std::string());
    FreeNetMessage(std::move(message));
    auto lock = LockGame();
    const CGameState previous = m_game;
    if (!readable || !m_game.Load(text))
        return false;
    m_game.ReplayTo(m_game.GetMoveCount());
    // The host sends its game as it starts the loop, and may have played on before this
    // machine stopped its last one: records this machine took from the same host since then
    // follow the host's game and are kept.
    if (m_hasStateSender && sender == m_stateSender)
        KeepLaterRecords(previous);
    m_stateSender = sender;
    m_hasStateSender = true;
    // Loading changes only the game, so the slots' own flags are brought into line with it here.
    for (int32_t seat = 0; seat < m_game.GetPlayerCount() && seat < kRefereeSlots; ++seat)
        m_slots[seat].m_removed = m_game.GetPlayerRecord(seat).m_removed != 0;
    return true;
}

// Extends the host's game with the later records of the previous one, if both are the same game:
// equal player counts, equal initial racks and equal hashes for each record the host sent. With 5
// records from the host and 7 here, records 5 and 6 are played on. They go onto a copy, so one
// refused record leaves the host's game as it came. The caller holds the game lock.
void CReferee::KeepLaterRecords(const CGameState& previous)
{
    const int32_t count = m_game.GetMoveCount();
    if (previous.GetMoveCount() <= count || previous.GetPlayerCount() != m_game.GetPlayerCount())
        return;
    for (int32_t seat = 0; seat < m_game.GetPlayerCount(); ++seat)
    {
        if (std::strcmp(previous.GetPlayerRecord(seat).m_initialRack,
                        m_game.GetPlayerRecord(seat).m_initialRack) != 0)
            return;
    }
    for (int32_t index = 0; index < count; ++index)
    {
        if (previous.GetMove(index)->Hash(false) != m_game.GetMove(index)->Hash(false))
            return;
    }
    CGameState extended = m_game;
    for (int32_t index = count; index < previous.GetMoveCount(); ++index)
    {
        CMove record = *previous.GetMove(index);
        if (extended.PlayMove(&record) != 0)
            return;
    }
    m_game = extended;
}

void CReferee::AttachPlayers()
{
    for (int32_t seat = kRefereeSlots - 1; seat >= 0; --seat)
    {
        CSlot& slot = m_slots[seat];
        if (slot.m_player && !slot.m_removed)
            slot.m_player->Attach(m_game, m_rules, seat);
    }
}

// Plays until the game ends or is interrupted. Each early return skips the time penalties and the
// EndOfGame calls, so players hear of an end only when the game was played out.
void CReferee::RunLoop(bool newGame)
{
    if (newGame)
    {
        auto lock = LockGame();
        m_game.ReplayTo(m_game.GetMoveLimit());
    }
    if (!m_host && !ReceiveClientGame())
        return;
    if (HaltRequested())
        return;
    AttachPlayers();
    Step();
    if (m_game.IsGameOver() && !m_game.LastMoveFormedInvalidWord())
        return;
    // A last play that formed an invalid word keeps the loop going even when the game counts as
    // over, so that a challenge of it can still be recorded.
    while (!m_game.IsGameOver() || m_game.LastMoveFormedInvalidWord())
    {
        if (HaltRequested())
            return;
        const int32_t seat = m_game.GetSeatOnTurn();
        CMove answer("");
        const CPlayerRecord& record = m_game.GetPlayerRecord(seat);
        // Lost turns are taken from the end of the list: with a count of 2, entry 1 is used. The
        // upper bound keeps the index inside the array; a count beyond it leads to an ordinary
        // request.
        const uint32_t pending = record.m_pendingLostTurnCount;
        if (m_slots[seat].m_removed)
            answer.InitDroppedTurn();
        else if (pending > 0 && pending <= static_cast<uint32_t>(kMaxPendingLostTurns))
            answer.InitLostTurn(static_cast<uint16_t>(record.m_pendingLostTurns[pending - 1]),
                                m_game.GetRack(seat));
        else
        {
            bool answered = false;
            if (m_slotThreads ? CollectMoves(&answer, &answered)
                              : CollectMovesHere(&answer, &answered))
                return;
            // A halt that cut every request short plays nothing; a seat that cannot answer
            // at all passes.
            if (!answered && HaltRequested())
                return;
        }
        // A refused record changes nothing: the same seat is asked again.
        if (!ApplyRecord(&answer, true))
            continue;
        // A true result is carried on through the wake event, which makes the next CollectMoves
        // return as interrupted.
        if (NotifyAll(answer))
            m_wakeEvent.Set();
        Step();
        if (HaltRequested())
            return;
        if (m_rules->m_autoChallenge && m_game.LastMoveFormedInvalidWord() && AutoChallenge())
            return;
    }
    if (m_rules->m_timePenalties && !CollectTimePenalties())
        return;
    // Players of removed seats are told as well; only empty slots are passed over.
    for (CSlot& slot : m_slots)
    {
        if (slot.m_player)
            slot.m_player->EndOfGame();
    }
    Step();
}

// Asks all slots at once, since any seat may challenge, and takes the first real answer; the
// others are then told that the move is over. It returns only after each slot has reported done,
// so no slot thread is still writing its answer when the next request is prepared. True means it
// was interrupted, and RunLoop then drops even an answer already taken.
bool CReferee::CollectMoves(CMove* answer, bool* answered)
{
    for (CSlot& slot : m_slots)
    {
        // Old events are cleared and the answer emptied before the request is set, because the
        // slot thread may start on it at once.
        slot.m_endOfMoveEvent.Reset();
        slot.m_endOfGameEvent.Reset();
        slot.m_answer = NoChallenge();
        slot.m_requestEvent.Set();
    }
    CEvent* events[kRefereeSlots + 1];
    for (int seat = 0; seat < kRefereeSlots; ++seat)
        events[seat] = &m_slots[seat].m_doneEvent;
    events[kRefereeSlots] = &m_wakeEvent;
    bool woken = false;
    bool taken = false;
    for (int remaining = kRefereeSlots; remaining > 0;)
    {
        const int index = WaitForEvents(events, kRefereeSlots + 1, PLAT_INFINITE);
        if (index == kRefereeSlots)
        {
            // A halt may have set the end-of-game events just before the resets above cleared
            // them, so they are set again here. The count stays as it is, since no slot has
            // finished by this.
            woken = true;
            for (CSlot& slot : m_slots)
                slot.m_endOfGameEvent.Set();
            continue;
        }
        --remaining;
        if (!taken && !woken && m_slots[index].m_answer.m_noChallenge == 0)
        {
            *answer = m_slots[index].m_answer;
            taken = true;
            for (CSlot& slot : m_slots)
                slot.m_endOfMoveEvent.Set();
        }
    }
    *answered = taken;
    return woken;
}

// Asks one seat after another on the calling thread, from the seat after the one on turn round to
// that seat itself: with three players and seat 1 on turn the order is 2, 0, 1. The first real
// answer ends the round.
bool CReferee::CollectMovesHere(CMove* answer, bool* answered)
{
    const int32_t onTurn = m_game.GetSeatOnTurn();
    const int32_t players = m_game.GetPlayerCount();
    // A challenge of the last play comes before the next play.
    for (int32_t k = 1; k <= players; ++k)
    {
        const int32_t seat = (onTurn + k) % players;
        CSlot& slot = m_slots[seat];
        slot.m_endOfMoveEvent.Reset();
        slot.m_endOfGameEvent.Reset();
        slot.m_answer = NoChallenge();
        if (!slot.m_player || slot.m_removed)
            continue;
        AskPlayerForMove(*slot.m_player, &slot.m_answer, &slot.m_endOfMoveEvent,
                         &slot.m_endOfGameEvent);
        if (slot.m_answer.m_noChallenge == 0)
        {
            *answer = slot.m_answer;
            *answered = true;
            return false;
        }
    }
    return HaltRequested();
}

// Plays the record and, if draw is set, refills the rack, both under one lock so that no reader
// sees the game between the two steps. Challenges, dropped turns and records that already carry
// their drawn tiles get no draw.
bool CReferee::ApplyRecord(CMove* answer, bool draw)
{
    auto lock = LockGame();
    // A refused record leaves the game as it was; nothing is drawn and nobody is told.
    if (m_game.PlayMove(answer) != 0)
        return false;
    const bool dropped = answer->m_droppedTurn != 0 && answer->m_noChallenge == 0;
    if (draw && !answer->IsChallenge() && !answer->m_drawnValid && !dropped)
    {
        // The draw changes the game's copy of the record, so it is read back: NotifyAll must pass
        // on the tiles that were drawn.
        m_game.RefillRack(m_generator);
        *answer = *m_game.GetMove(m_game.GetMoveCount() - 1);
    }
    return true;
}

// Goes from the highest seat down and stops at the first notification that returns true; the seats
// below it are then not told of this record.
bool CReferee::NotifyAll(const CMove& record)
{
    for (int32_t seat = kRefereeSlots - 1; seat >= 0; --seat)
    {
        CSlot& slot = m_slots[seat];
        if (slot.m_player && !slot.m_removed &&
            NotifyPlayerOfMove(*slot.m_player, record, &m_wakeEvent))
            return true;
    }
    return false;
}

bool CReferee::AutoChallenge()
{
    CMove challenge("");
    // The challenger is one past the last seat, 2 in a game of two, so the challenge is charged to
    // no player's seat.
    challenge.m_challenger = static_cast<int8_t>(m_game.GetPlayerCount());
    challenge.m_noChallenge = 0;
    {
        auto lock = LockGame();
        m_game.PlayMove(&challenge);
    }
    if (NotifyAll(challenge))
        m_wakeEvent.Set();
    Step();
    return HaltRequested();
}

// Asks each seat once for its penalty, on the loop's own thread, starting with the seat on turn:
// with four players and seat 2 on turn the order is 2, 3, 0, 1. A refused record is passed over
// without telling anyone.
bool CReferee::CollectTimePenalties()
{
    const int32_t players = m_game.GetPlayerCount();
    const int32_t first = m_game.GetSeatOnTurn();
    for (int32_t k = 0; k < players; ++k)
    {
        const int32_t seat = (first + k) % players;
        CSlot& slot = m_slots[seat];
        // Events left set by the last turn must not cut this request short; a halt that
        // comes from now on sets them again.
        slot.m_endOfMoveEvent.Reset();
        slot.m_endOfGameEvent.Reset();
        // Read after the resets because Halt sets its flag before the events: if the resets have
        // just cleared a halt's events, the flag already shows it.
        if (HaltRequested())
            return false;
        // A seat that owes nothing still takes its turn with a penalty of 0, on every machine.
        CMove record("");
        record.InitAdjustment(0);
        if (!slot.m_removed && slot.m_player)
            slot.m_player->GetTimePenalty(&record, &slot.m_endOfMoveEvent, &slot.m_endOfGameEvent);
        if (HaltRequested())
            return false;
        if (!ApplyRecord(&record, false))
            continue;
        if (NotifyAll(record))
            m_wakeEvent.Set();
    }
    return !HaltRequested();
}
