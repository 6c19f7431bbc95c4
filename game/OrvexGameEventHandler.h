#pragma once

#include "game/AbstractOrvexEventHandler.h"
#include "game/CustomDictionary.h"
#include "game/GameOptions.h"
#include "game/GameSetupText.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class CGameController;
class CPlayer;

constexpr int32_t kGameTypeNoLocalHuman = 1;
constexpr int32_t kGameTypeOneHumanAlone = 2;
constexpr int32_t kGameTypeOneHumanWithComputers = 3;
constexpr int32_t kGameTypeLocalHumans = 4;
constexpr int32_t kGameTypeNetwork = 5;

// One row of the move history: the move number and player, what was done, the running total.
struct CHistoryRow
{
    std::string m_player;
    std::string m_move;
    std::string m_total;
};

// The user-interface side of a normal game of one to four seats (local humans, computers and
// players on other machines). It owns the game controller, starts games from the next game's
// setup, answers the referee's requests, turns the game bar's replies into answers, shows each
// move and the end of the game, keeps the scores, clocks and move history the screens show,
// and keeps the game options.
class COrvexGameEventHandler : public CAbstractOrvexEventHandler
{
public:
    explicit COrvexGameEventHandler(COrvexHandlerContext* context);
    ~COrvexGameEventHandler() override;

    void ReceivedGetMove() override;
    void ReceivedGetChallenge() override;
    void ReceivedNotifyMove() override;
    void ReceivedEndChallengeNow() override;
    void ReceivedEndMoveNow() override;
    void ReceivedSetState() override;
    void ReceivedJoinGame() override;
    void ReceivedRemovePlayer() override;
    void ReceivedMigrateHost() override;
    void ReceivedNewGame() override;
    void ReceivedEndOfGame() override;
    void ReceivedGetTimeUsed() override;
    void ReceivedChangeHost() override;
    void UpdatePlayerPanel(const CGameState& game) override;
    void UpdateBoard(const CGameState& game) override;
    void UpdateRack(const CGameState& game, bool lastMover) override;
    // Lays an announced record on the board with its effects and sound (also for a game of
    // computers only, which announces no moves to this machine).
    void ShowPlayOnBoard(const CMove& record, const CGameState& game, int32_t mover);
    void StartGame() override;
    void CommitHumanMove() override;

    // Options (registry below "\Options").
    void LoadOptions();
    void SetShowOrvexsTiles(uint8_t on) { SetOption(OPTION_SHOW_ORVEXS_TILES, on); }
    void SetAutoChallenge(uint8_t on) { SetOption(OPTION_AUTO_CHALLENGE, on); }
    void SetChallengePenalty(uint8_t on) { SetOption(OPTION_CHALLENGE_PENALTY, on); }
    void SetTimers(uint8_t on) { SetOption(OPTION_TIMERS, on); }
    void SetTimerPenalty(uint8_t on) { SetOption(OPTION_TIMER_PENALTY, on); }
    void SetHints(uint8_t on) { SetOption(OPTION_HINTS, on); }
    void SetGuides(uint8_t on) { SetOption(OPTION_GUIDES, on); }
    void SetUseCustomDictionary(uint8_t on) { SetOption(OPTION_USE_CUSTOM_DICTIONARY, on); }
    void SetTournamentMode(uint8_t on) { SetOption(OPTION_TOURNAMENT_MODE, on); }
    void SetCustomDictionaryFile(const char* name);
    void SetOption(EGameOption option, uint8_t on);
    // Keeps the switch for this run only (a network host's tournament mode).
    void StoreOption(EGameOption option, uint8_t on);
    uint8_t GetOption(EGameOption option) const { return m_options.m_switches[option]; }
    const CGameOptions& GetOptions() const { return m_options; }

    void ReleaseSetupObjects();
    void ReplyExchange(const char* letters);
    void ReplyPass();
    void AnswerWithChallenge();
    void FinishNotifyMove();
    // The popup's OK: a notification held for the popup goes on.
    void AnswerPopup();

    // Saved games; false when the file could not be written or was refused (the running game
    // and the options then stay as they were).
    bool SaveGameBlock(const char* path);
    bool LoadGameBlock(const char* path);
    // The setup text of a saved game, for the controller (through the machine's services).
    void WriteGameSetup(const CGameSetup& setup, std::ostream& stream);
    bool ReadGameSetup(CGameSetup& setup, std::istream& stream);

    // The seats of the next game.
    void ResetPlayerList();
    const char* GetPlayerListEntry(int32_t seat) const;
    bool AddPlayerToList(const char* name, int32_t type, int32_t strength, int32_t databaseIndex,
                         uint32_t node, int32_t bestGame, int32_t firstPlaces, int32_t bestMove,
                         int32_t rating);
    void SetPlayerListField(uint32_t node) { m_NextGameSetup.m_hostNode = node; }
    bool RemovePlayerFromList(int32_t seat);
    // The seat's player id: a database id, -2 a preset computer, -3 a custom one; -1 empty.
    int32_t GetPlayerListId(int32_t seat) const
    {
        return seat >= 0 && seat < kGameSetupSeats ? m_nextDatabaseIndex[seat] : -1;
    }
    bool RemoveNetworkPlayer(uint32_t node);
    bool MovePlayerToFront(uint32_t node);
    void SetNextDatabaseIndex(int32_t seat, int32_t index);

    const char* GetPlayerName(int32_t seat) const;
    int32_t GetPlayerScore(int32_t seat) const;
    int32_t GetLastMoveScore(int32_t seat) const;
    int32_t GetCurrentPlayer() const;
    int32_t FindLocalNetworkPlayer() const;
    int32_t GetLocalHumanSeat() const;
    int32_t GetGameType() const;
    // The bag of the position, plus drawnStillShown tiles drawn that the display takes off later.
    void UpdateBagCount(const CGameState& game, bool show, int32_t drawnStillShown = 0);
    bool FormatHistoryRow(int32_t row, CHistoryRow* out) const;
    void UpdateTimers();
    void ShowFinalScores();
    // The final-score menu of the position given.
    void ShowFinalScores(const CGameState& game);

    int32_t GetShownMoveCount() const { return m_shownMoveCount; }
    int32_t GetSeatToMove() const { return m_seatToMove; }
    uint32_t GetClock(int32_t seat) const { return m_clocks[seat]; }
    int32_t GetBingoCount(int32_t seat) const { return m_bingoCounts[seat]; }
    // The clock of the seat to move counts on from now (the time off the game screen is free).
    void SetLastClockUpdate(uint32_t now) { m_lastClockUpdate = now; }
    bool IsClockPaused() const { return m_clockPaused != 0; }
    void SetClockPaused(bool paused) { m_clockPaused = paused ? 1 : 0; }
    // Another machine's report of the time its seat used.
    void SetClock(int32_t seat, uint32_t milliseconds);
    int32_t GetCurrentUser() const { return m_currentUser; }
    void SetCurrentUser(int32_t id) { m_currentUser = id; }
    const CCustomWordList& GetCustomWords() const { return m_customWords; }
    // The autosave's path: "AutoSave.sav" (text 31) in the user's "Save" folder.
    static std::string AutoSavePath();

private:
    CPlaySurface* Surface() const;
    // The on-screen rack shows the seat's tiles.
    void ShowSeatRack(const CGameState& game, int32_t seat);
    // The sound events and the character's reactions (OrvexGameReactions.cpp).
    void PlayEvent(const char* name) const;
    void ReactToPlay(const CMove& record, int32_t mover, int32_t premium) const;
    void ReactToChallengeOutcome(int32_t challenger, bool withdrawn) const;
    void ReactToEndOfGame(const CGameState& game) const;
    void PrepareBoardForTurn(const CGameState& game);
    void ShowChallengeOnBoard(const CMove* play, bool stands, const CGameState& game);
    void TakePlayFromBoard();
    bool HasRemoteSeat() const;
    // The player of this machine's seat in a network game; -1 without a network engine.
    int32_t NetworkPlayerIndex() const;
    int32_t CountSeatsOfType(uint32_t kind) const;
    void LoadCustomDictionary();
    void AutoSave();
    // A finished game leaves no autosave: resumed, its last moves would be counted again.
    static void RemoveAutoSave();
    void ShowHandOverPopup();
    // Whether the next seat's turn opens with the hand-over: two or more people at this machine.
    bool HandsOver() const;
    // The words of the position's last play that the rules do not accept, upper case.
    static std::string RejectedWords(const CGameState& game);
    // The board's and the rack's input, and the rack's tiles in sight.
    void SetBoardInput(bool on);
    void SetRackInput(bool on);
    void ShowRack(bool shown);
    void AcknowledgeNotification();
    void ShowChallengeRecord(const CMove& record, const CGameState& game);
    void ShowOtherRecord(const CMove& record, const CGameState& game, int32_t mover);
    std::string RecordText(const CMove& record, int32_t mover) const;
    void NoteRecordScore(const CMove& record, int32_t mover);
    std::string SeatName(int32_t seat) const;
    uint8_t DefaultTournamentMode() const;
    void TimeTheReply();
    void SayWhomTheReplyWaitsFor();
    void RecordGameResults(const CGameState& game);
    // The end of the game with the position given: final scores, results and records.
    void EndTheGame(const CGameState& game);
    void EndGameLeftAlone();

    std::vector<CMove> m_history;
    int32_t m_shownMoveCount = 0;
    int32_t m_localNetworkSeat = -1;
    int32_t m_nextPlayerCount = 0;
    int32_t m_nextDatabaseIndex[kGameSetupSeats] = {-1, -1, -1, -1};
    int32_t m_scores[kGameSetupSeats] = {};
    int32_t m_lastMoveScores[kGameSetupSeats] = {};
    int32_t m_seatToMove = 0;
    CGameOptions m_options;
    uint8_t m_clockPaused = 0;
    uint8_t m_clockSent = 0;
    uint8_t m_wordsAccepted = 0;
    uint8_t m_runningAutoChallenge = 0;
    int32_t m_lastChallengerShown = -2;
    bool m_autoSaveFailureTold = false;
    // The popup that holds the pending notification until its OK: nothing shown behind it
    // moves on before a person has read it.
    enum EHeldPopup : uint8_t
    {
        HELD_NONE,
        HELD_CHALLENGE,
        HELD_HAND_OVER,
    };
    EHeldPopup m_heldPopup = HELD_NONE;
    // A loaded game opens with the hand-over, as every turn at a shared machine does.
    uint8_t m_handOverOnLoad = 0;
    // The words of the last play shown that the rules do not accept, for its challenge.
    std::string m_rejectedWords;
    uint32_t m_clocks[kGameSetupSeats] = {};
    uint32_t m_lastClockUpdate = 0;
    int32_t m_bingoCounts[kGameSetupSeats] = {};
    int32_t m_lastChallengerSeat = -1;
    int32_t m_currentUser = -1;
    CCustomWordList m_customWords;
    std::unique_ptr<CPlayer> m_computerPlayer;
    std::unique_ptr<CGameController> m_ownedController;
};
