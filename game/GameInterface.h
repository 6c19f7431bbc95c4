#pragma once

#include <cstdint>
#include <string>

class CCoreStateMachine;
class COrvexGameEventHandler;

constexpr int32_t kFinalScoreItems = 12;

// What the game application asks of the screens: the in-game interface with its game bar,
// scoreboard, status line, popup, tile draw and blank chooser. The screens implement it; until
// they exist, and in headless runs and tests, CRecordingGameInterface stands in for it.
class IGameInterface
{
public:
    virtual ~IGameInterface() = default;

    // The handler that a finished tile draw and the popup's resume steps report back to.
    virtual void SetNotifyTarget(COrvexGameEventHandler* handler) = 0;
    // Once a frame, on the user-interface thread.
    virtual void Process() = 0;

    virtual void PrepareNewGame(int32_t playerCount) = 0;
    virtual void SetStatusLine(const char* text) = 0;
    // A line of the network chat: the seat's (0xFFFF: the system's). Nothing without a chat.
    virtual void AddChatLine(int32_t, const char*) {}

    // Game bar.
    virtual void SetGameBarPhase(int32_t phase) = 0;
    virtual void SetNormalGameBar(int32_t gameType, bool autoChallenge, bool timers) = 0;
    virtual void SetHintButtons(bool hints, bool guides) = 0;
    virtual void NotePopupOpen() = 0;
    virtual void RefreshGameBar() = 0;

    // Scoreboard: one row a seat.
    virtual void ShowScore(int32_t seat, int32_t score) = 0;
    virtual void SetScoreboardName(int32_t seat, const char* name) = 0;
    virtual void SetScoreboardNote(int32_t seat, const char* note) = 0;
    // -1 marks no seat.
    virtual void MarkSeatToMove(int32_t seat) = 0;
    virtual void ShowClock(int32_t seat, const char* text) = 0;

    virtual void SetBagCount(int32_t tiles, bool show) = 0;
    virtual void TakeFromBag(int32_t tiles) = 0;

    virtual void AddPlayedWord(const char* word) = 0;
    virtual void RefreshWordsPopup(bool accepted) = 0;
    virtual void ClearHintList() = 0;

    // Popup with one button (5 is OK); it closes through the interface's resume steps.
    virtual void ShowPopup(const char* text, int32_t button) = 0;
    virtual bool IsPopupOpen() const = 0;
    virtual void CloseAllPopups() = 0;
    virtual void HidePopupMenu() = 0;
    // The final-score menu (558, 658 or 758) with its items 1 to 12.
    virtual void ShowFinalScores(int32_t menu, const std::string (&items)[kFinalScoreItems]) = 0;

    // The local player's drawn tiles onto the rack; the handler's FinishNotifyMove follows
    // once the draw has ended.
    virtual void BeginTileDraw(const char* drawn) = 0;
    virtual void CloseTileDraw() = 0;
    virtual bool DrawsTilesAutomatically() const = 0;
    // Training: the game bar of a mode (1 to 6); the panel's anagram lines (found of answers,
    // found in tries) and round lines (round of rounds, points of reference points, the
    // reference score); the first review page of the training handler of mode 5 or 6.
    virtual void SetTrainingGameBar(int32_t mode) = 0;
    virtual void SetAnagramPanelLine1(int32_t found, int32_t answers) = 0;
    virtual void SetAnagramPanelLine2(int32_t found, int32_t moves) = 0;
    virtual void SetRoundPanelLine1(int32_t round, int32_t rounds) = 0;
    virtual void SetRoundPanelLine2(int32_t points, int32_t referencePoints) = 0;
    virtual void SetRoundPanelLine3(int32_t referenceScore) = 0;
    virtual void ShowReviewText() = 0;
    // The step buttons over the pages of an anagram round's found words.
    virtual void SetWordPageButtons(bool previous, bool next) = 0;

    // The rack's exchange: a tile was chosen, so the confirm can show; tiles given back went
    // into the bag.
    virtual void ShowExchangeButton(bool) {}
    virtual void ShowBagTiles(int32_t) {}

    // An open blank chooser closes as if "a" had been chosen.
    virtual void CloseBlankChooser() = 0;
    // The letter a blank stands for, from the blank chooser; 0 when the chooser stays open and
    // gives the letter to the board itself once the player picks it.
    virtual char ChooseBlankLetter() = 0;
};

// What the screens give the application: its interface state machine and its in-game
// interface. The screens register theirs; the program and the tools register stand-ins.
struct CGameScreens
{
    CCoreStateMachine* (*m_createStateMachine)() = nullptr;
    IGameInterface* (*m_createGameInterface)() = nullptr;
};

void RegisterGameScreens(const CGameScreens& screens);
const CGameScreens& GetGameScreens();

// Screen ids the application and its handlers know.
constexpr int32_t kGameScreenState = 0;
constexpr int32_t kOpeningMoviesState = 2;
constexpr int32_t kTrainingScreenState = 4;
constexpr int32_t kNetworkLobbyState = 18;
