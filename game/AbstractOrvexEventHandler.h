#pragma once

#include "game/HandlerRequest.h"
#include "game/OrvexHandlerContext.h"
#include "game/PlayRecord.h"
#include "wordgame/GameSetup.h"
#include "wordgame/Move.h"

#include <cstdint>
#include <memory>
#include <string>

class CGameController;
class CGameState;
class CHint;

constexpr int32_t kCandidateCount = 10;
constexpr int32_t kPlayedWordCount = 8;
constexpr int32_t kHintCount = 20;

// The pending request of each kind, in this order.
enum ERequestField : int32_t
{
    REQUEST_GET_MOVE,
    REQUEST_GET_CHALLENGE,
    REQUEST_NOTIFY_MOVE,
    REQUEST_END_CHALLENGE_NOW,
    REQUEST_END_MOVE_NOW,
    REQUEST_SET_STATE,
    REQUEST_END_OF_GAME,
    REQUEST_JOIN_GAME,
    REQUEST_REMOVE_PLAYER,
    REQUEST_MIGRATE_HOST,
    REQUEST_GET_TIME_USED,
    REQUEST_CHANGE_HOST,
    REQUEST_FIELD_COUNT
};

// What the tutor's hints have shown so far (-1 unknown): the direction, the range of rows (A)
// and of columns (B) the marks cover, and a letter (0 none).
struct CHintDisplay
{
    int32_t m_direction = -1;
    int32_t m_firstA = -1;
    int32_t m_lastA = -1;
    int32_t m_firstB = -1;
    int32_t m_lastB = -1;
    uint8_t m_letter = 0;
};

// A hint's display record as the tutor gives it (-1 not given).
struct CHintDisplayRecord
{
    int8_t m_firstB = -1;
    int8_t m_firstA = -1;
    int8_t m_lastB = -1;
    int8_t m_lastA = -1;
    int8_t m_direction = -1;
    int8_t m_letter = -1;
};

// The base of the handlers that answer the referee's requests on the user-interface thread:
// the normal game's and the training modes'. HandleMessage keeps one pending request of each
// kind and calls one slot per kind while the handler is active; the base also holds the next
// game's setup, the candidate moves of the automatic player and the small queries on the
// running game.
class CAbstractOrvexEventHandler
{
public:
    explicit CAbstractOrvexEventHandler(COrvexHandlerContext* context);
    CAbstractOrvexEventHandler(const CAbstractOrvexEventHandler&) = delete;
    CAbstractOrvexEventHandler& operator=(const CAbstractOrvexEventHandler&) = delete;
    virtual ~CAbstractOrvexEventHandler();

    virtual void ReceivedGetMove() {}
    virtual void ReceivedGetChallenge() {}
    virtual void ReceivedNotifyMove() {}
    virtual void ReceivedEndChallengeNow() {}
    virtual void ReceivedEndMoveNow() {}
    virtual void ReceivedSetState() {}
    virtual void ReceivedJoinGame() {}
    virtual void ReceivedRemovePlayer() {}
    virtual void ReceivedMigrateHost() {}
    virtual void ReceivedNewGame() {}
    virtual void ReceivedEndOfGame() {}
    virtual void ReceivedChat() {}
    virtual void ReceivedGetTimeUsed() {}
    virtual void ReceivedChangeHost() {}
    virtual void UpdateBoard(const CGameState&) {}
    virtual void UpdateRack(const CGameState&, bool) {}
    virtual void UpdatePlayerPanel(const CGameState&) {}
    // 1 when the request was taken (the handler is active and it is one of its kinds).
    virtual int32_t HandleMessage(uint32_t message, const CHandlerRequest& request);
    virtual void StartMiniGame(int32_t) {}
    virtual void StartGame() {}
    void OnTick();
    virtual void CommitHumanMove() {}
    virtual int32_t GetTargetWordLength();
    virtual int32_t GetMoveCount();
    virtual bool GetMoveWord(int32_t index, std::string* word);
    virtual void ShowLessonPattern() {}
    virtual void UpdateStatus() {}

    void Reset(CGameController* controller);
    void ClearMessageParams();
    void ResetWordList();
    // The rack of the seat to move while a game is in progress, else empty.
    std::string GetCurrentPlayerRack();
    int32_t GetGameStateScore(int32_t seat);
    int32_t ComputeCandidateMoves(int32_t mode);
    // The move text, score and leave of a candidate; false for an empty one.
    bool FormatCandidate(int32_t index, std::string* move, std::string* score,
                         std::string* leave) const;
    // Lays the candidate as this turn's play: 0 done (or empty), 1 challenge, 2 exchange,
    // 3 pass.
    int32_t ShowCandidateOnBoard(int32_t index);
    // The typing cursor on the candidate's first square free of earlier tiles (not in the
    // anagram round, whose answers go to the bottom row).
    void ShowCandidateCursor(int32_t index);
    int32_t DiffDisplayState(const CHintDisplayRecord& record);
    // The tutor's next hint on the pending move request into text; true when it gave the whole
    // move, which becomes candidate 0. A turn has at most 20 hints: past them the last one is
    // shown again.
    bool StepMoveSearchDisplay(std::string* text);
    void ResetMoveSearch();
    bool CanExchangeNow() const;
    bool CanChallenge();
    bool AddWordsOfMove(const CGameState& game);
    // Whether the lexicon of the running game's rules holds the (lower-case) word.
    bool IsWordInLexicon(const char* word);
    // The status line of a training round: the mode's or the lesson's hint.
    void ShowModeHint();
    void SetAutoCommit(uint8_t on);
    int32_t GetPlayerType(int32_t seat, bool evenWithoutGame) const;

    bool IsActive() const { return m_active != 0; }
    void SetActive(bool active) { m_active = active ? 1 : 0; }
    bool IsGameInProgress() const { return m_gameInProgress != 0; }
    bool IsAutoCommit() const { return m_autoCommit != 0; }
    void SetGameInProgress(bool on) { m_gameInProgress = on ? 1 : 0; }
    // The player-database id of a seat of the running game; -1 for none.
    int32_t GetSeatDatabaseIndex(int32_t seat) const
    {
        return seat >= 0 && seat < kGameSetupSeats ? m_playerDatabaseIndex[seat] : -1;
    }
    int32_t GetMiniGameMode() const { return m_miniGameMode; }
    CGameController* GetGameController() const { return m_controller; }
    CGameSetup& GetNextGameSetup() { return m_NextGameSetup; }
    const CHandlerRequest& GetRequest(ERequestField field) const { return m_requests[field]; }
    const CMove& GetCandidate(int32_t index) const { return m_candidates[index]; }
    const CHintDisplay& GetHintDisplay() const { return m_hintDisplay; }
    // This turn's play, which the board view gives (and ShowCandidateOnBoard lays).
    UIPlayRecord& GetTurnPlay() { return m_turnPlay; }
    // An anagram round lays its answers across the bottom row, against the lesson's pattern.
    void PlaceOnLessonRow(UIPlayRecord* play);

protected:
    // Drops the request of the field; its asker is told by the request's own end.
    void FreeRequest(ERequestField field) { m_requests[field].Reset(); }
    void Trace(const char* text) const;

    COrvexHandlerContext* m_context;
    std::string m_playedWords[kPlayedWordCount];
    int32_t m_playedWordCount = 0;
    uint32_t m_lastTick = 0;
    uint8_t m_active = 1;
    int32_t m_miniGameMode = 0;
    CGameController* m_controller = nullptr;
    CMove m_candidates[kCandidateCount];
    CHandlerRequest m_requests[REQUEST_FIELD_COUNT];
    CHintDisplay m_hintDisplay;
    std::unique_ptr<CHint> m_hints[kHintCount];
    int32_t m_currentHint = -1;
    uint8_t m_gameInProgress = 0;
    int32_t m_trainingRound = 0;
    int32_t m_trainingPlayerPoints = 0;
    int32_t m_trainingReferencePoints = 0;
    uint8_t m_autoCommit = 0;
    int32_t m_playerDatabaseIndex[kGameSetupSeats] = {-1, -1, -1, -1};
    CGameSetup m_NextGameSetup;
    UIPlayRecord m_turnPlay;
    // The board and the character show what the change bits of the hint display say.
    void ShowHintDisplay(int32_t changed);

private:
    void CommitBestCandidate();
};

// The next game's setup as Reset leaves it: one empty seat list.
void ResetGameSetup(CGameSetup* setup, uint32_t playerCount);
