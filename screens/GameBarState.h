#pragma once

#include <array>
#include <cstdint>

// The situation of the game bar, menu 2 of the game and training screens: a normal game or a
// training round, the requests the local human is answering, this turn's tiles, an open popup and
// the game's switches. Every setter ends in Refresh, which gives each of the bar's 23 buttons
// its look from the situation and a few answers of the event handlers.

constexpr int32_t kGameBarButtons = 23;
constexpr int16_t kGameBarMenu = 2;
constexpr int16_t kStatusLineItem = 14;

// Button looks; two buttons that share a place swap between usable or unusable and standby.
constexpr int16_t GAMEBAR_LOOK_KEEP = -1; // the button keeps the look it had
constexpr int16_t GAMEBAR_LOOK_USABLE = 0;
constexpr int16_t GAMEBAR_LOOK_UNUSABLE = 1;
constexpr int16_t GAMEBAR_LOOK_STANDBY = 2; // unusable, in its base frame 1

// Turn phases as stored; the events 0-8 of SetTurnPhase set and clear them and the requests.
constexpr int32_t kTurnNoTiles = 0;
constexpr int32_t kTurnInvalidTiles = 1;
constexpr int32_t kTurnValidPlay = 2;
constexpr int32_t kTurnGameOver = 8;

// What Refresh asks of the event handlers; the game screen's answers come from the running
// handlers, tests give their own.
struct CGameBarAnswers
{
    bool m_computerToMove = false;
    bool m_canChallenge = false;
    bool m_canExchange = false;
    bool m_activeGameInProgress = false;
    bool m_activeAutoCommit = false;
    bool m_lesson12 = false;
};

// Looks of buttons 1 to 23 (index 0 is button 1); the status line's slot is GAMEBAR_LOOK_KEEP.
using CGameBarLooks = std::array<int16_t, kGameBarButtons>;

class CGameBarState
{
public:
    void Set(int32_t gameType, bool autoChallenge, bool timers);
    void SetMiniGameMode(int32_t mode);
    void SetHints(bool on);
    void SetGuides(bool on);
    void SetPopupOpen(bool open);
    void SetTurnPhase(int32_t event);
    // Sets the looks of menu 2 (and the information menu's normal-game items) from the running
    // handlers; nothing unless the game or the training screen is current.
    void Refresh();

    CGameBarLooks Looks(const CGameBarAnswers& answers) const;

    bool IsNormalGame() const { return m_normalGame != 0; }
    int32_t GetGameType() const { return m_gameType; }
    int32_t GetTrainingMode() const { return m_trainingMode; }
    bool IsAutoChallenge() const { return m_autoChallenge != 0; }
    bool IsTimers() const { return m_timers != 0; }
    bool IsPopupOpen() const { return m_popupOpen != 0; }
    bool HasHints() const { return m_hints != 0; }
    bool HasGuides() const { return m_guides != 0; }
    bool HasMoveRequest() const { return m_moveRequest != 0; }
    bool HasChallengeRequest() const { return m_challengeRequest != 0; }
    int32_t GetTurnPhase() const { return m_turnPhase; }

private:
    uint8_t m_normalGame = 1;
    int32_t m_gameType = 2;
    int32_t m_trainingMode = 0;
    uint8_t m_autoChallenge = 0;
    uint8_t m_timers = 0;
    uint8_t m_popupOpen = 0;
    uint8_t m_hints = 1;
    uint8_t m_guides = 1;
    uint8_t m_moveRequest = 0;
    uint8_t m_challengeRequest = 0;
    int32_t m_turnPhase = kTurnNoTiles;
};

// Whether the game screen or the training screen is the current screen.
bool IsGameOrTrainingScreenCurrent();
