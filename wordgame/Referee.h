#pragma once

#include "plat/PlatThread.h"
#include "wordgame/CriticalSection.h"
#include "wordgame/Event.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/Player.h"
#include "wordgame/SubtractiveRng.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <mutex>

class CGameRules;
class IGameServices;
struct CGameSetup;

constexpr int kRefereeSlots = 4;
constexpr uint32_t kClientStateWaitMs = 300000;

// Runs one game at a time: the authoritative game, one player per seat and four slot threads
// that ask the players. Each game runs on a referee thread of its own. Every interface is
// called on the user-interface thread; the players may be changed only while no loop runs.
class CReferee
{
public:
    using StepCallback = void (*)(void* argument);

    // Without slot threads the loop runs on the caller's thread and asks the seats one after
    // the other: the single-threaded driver that threaded games are checked against.
    explicit CReferee(IGameServices* services, bool slotThreads = true);
    CReferee(const CReferee&) = delete;
    CReferee& operator=(const CReferee&) = delete;
    ~CReferee();

    void Reset(CGameRules* rules, int32_t playerCount, bool host);
    void SetPlayer(CPlayerPtr player, int32_t seat);
    void RemovePlayer(int32_t seat);
    bool IsSlotRemoved(int32_t seat) const;
    // False while the game has neither a move nor a tile on a rack: a client before the host's
    // game reached it.
    bool IsGameDealt() const;
    void SetPlayerNetworkInfo(int32_t seat, uint32_t hostNode, bool becomeHost, uint32_t node);
    void SetHost(bool host) { m_host = host; }
    bool IsHost() const { return m_host; }
    // The node whose game a client takes at the start of each loop: its host.
    void SetHostNode(uint32_t node) { m_hostNode = node; }
    void SetCallback(StepCallback callback, void* argument);
    void SeedGenerator(uint32_t seed) { m_generator.Seed(seed); }
    CPlayer* GetPlayer(int32_t seat) const;
    CGameRules* GetRules() const { return m_rules; }

    // The running game changes on the referee thread: read it under LockGame, or take a copy.
    const CGameState& GetGameState() const { return m_game; }
    std::unique_lock<CCriticalSection> LockGame() const;
    CGameState CopyGameState() const;

    void SaveGame(std::ostream& stream) const;
    bool LoadGame(std::istream& stream);
    void SetupMiniGame(const CGameSetup& setup);

    // Ends a running loop and returns once it has ended and its thread has been joined; true
    // when a loop was running. Unless players are kept, they are deleted and the game cleared.
    // A halt while no loop runs returns at once.
    bool Halt(bool keepPlayers);
    // Start the loop on a referee thread (false while one runs or before Reset gave rules),
    // or, without slot threads, run it here to its end.
    bool PlayNewGame();
    bool ResumeGame();
    bool IsRunning() const;

private:
    struct CSlot
    {
        CPlayerPtr m_player;
        CEvent m_requestEvent{false, false};
        CEvent m_doneEvent{false, false};
        CEvent m_endOfMoveEvent{false, false};
        CEvent m_endOfGameEvent{false, false};
        std::atomic<bool> m_quit{false};
        std::atomic<bool> m_removed{false};
        CMove m_answer;
        CPlatThread m_thread;
    };

    struct CSlotStart
    {
        CReferee* m_referee;
        int32_t m_seat;
    };

    static uint32_t SlotThread(void* argument);
    static uint32_t PlayNewGameThread(void* argument);
    static uint32_t ResumeGameThread(void* argument);

    bool StartLoop(bool newGame);
    void RunLoop(bool newGame);
    void FinishLoop();
    bool HaltRequested() const;
    bool ReceiveClientGame();
    void KeepLaterRecords(const CGameState& previous);
    void AttachPlayers();
    // Both return whether a halt woke them, and tell whether any seat answered.
    bool CollectMoves(CMove* answer, bool* answered);
    bool CollectMovesHere(CMove* answer, bool* answered);
    // Applies a record and, when asked and it needs one, draws for it; false when refused.
    bool ApplyRecord(CMove* answer, bool draw);
    bool NotifyAll(const CMove& record);
    void Step();
    bool AutoChallenge();
    bool CollectTimePenalties();

    IGameServices* m_services;
    const bool m_slotThreads;
    CSlot m_slots[kRefereeSlots];
    CSlotStart m_slotStarts[kRefereeSlots];
    CEvent m_wakeEvent{false, false};

    mutable std::mutex m_runLock;
    std::condition_variable m_runChanged;
    bool m_running = false;
    bool m_haltRequested = false;
    CPlatThread m_loopThread;

    CGameRules* m_rules = nullptr;
    CSubtractiveRng m_generator;
    mutable CCriticalSection m_gameLock;
    CGameState m_game;
    StepCallback m_callback = nullptr;
    void* m_callbackArgument = nullptr;
    std::atomic<bool> m_host{true};
    std::atomic<uint32_t> m_hostNode{0};
    // The host whose game a client took last.
    uint32_t m_stateSender = 0;
    bool m_hasStateSender = false;
};

std::unique_ptr<CReferee> CreateReferee(IGameServices* services);
