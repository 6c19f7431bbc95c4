#pragma once

#include "game/GameInterface.h"
#include "screens/BagIcons.h"
#include "screens/GameBarState.h"

#include <cstdint>
#include <string>

class CAbstractOrvexEventHandler;
class CCoreStateMachine;

// One item of one menu.
struct CMenuItemId
{
    int16_t menu;
    int16_t item;
};

// The in-game interface: everything the player sees and clicks around the board while a game
// runs (the game bar and its status line, the scoreboard, the bag and its tile picker, the game
// menu, the pause and confirmation popups, the exchange popup and the blank-letter chooser).
// It outlives the screens: its setters store on any screen and write the menus only while the
// game or the training screen is current, whose Enter shows the stored state again.
class CGameInterface : public IGameInterface
{
public:
    static constexpr int32_t kRows = 4;
    // The chat panel's menu, and the corner menu and label that hold the status line while
    // the panel is open.
    static constexpr int16_t kChatMenu = 4;
    static constexpr int16_t kChatStatusMenu = 52;
    static constexpr int16_t kChatStatusLineItem = 1;

    CGameInterface();

    // IGameInterface, for the handlers.
    void SetNotifyTarget(COrvexGameEventHandler* handler) override { m_notifyTarget = handler; }
    void Process() override {}
    void PrepareNewGame(int32_t players) override;
    void SetStatusLine(const char* text) override { SetStatusText(text); }
    void SetGameBarPhase(int32_t phase) override { m_bar.SetTurnPhase(phase); }
    void SetNormalGameBar(int32_t gameType, bool autoChallenge, bool timers) override
    {
        m_bar.Set(gameType, autoChallenge, timers);
    }
    void SetHintButtons(bool hints, bool guides) override;
    void NotePopupOpen() override { m_bar.SetPopupOpen(true); }
    void RefreshGameBar() override { m_bar.Refresh(); }
    void ShowScore(int32_t seat, int32_t score) override { SetPlayerScore(seat, score); }
    void SetScoreboardName(int32_t seat, const char* name) override { SetPlayerName(seat, name); }
    void SetScoreboardNote(int32_t seat, const char* note) override { SetPlayerNote(seat, note); }
    void MarkSeatToMove(int32_t seat) override { HighlightCurrentPlayer(seat); }
    void ShowClock(int32_t seat, const char* text) override { SetPlayerTime(seat, text); }
    void SetBagCount(int32_t tiles, bool show) override;
    void TakeFromBag(int32_t tiles) override { RemoveBagTiles(tiles); }
    void AddPlayedWord(const char* word) override;
    void RefreshWordsPopup(bool accepted) override { UpdateWordsPopup(accepted); }
    // The hints start again: the list emptied, next hint offered.
    void ClearHintList() override;
    void ShowPopup(const char* text, int32_t button) override;
    bool IsPopupOpen() const override { return m_bar.IsPopupOpen(); }
    void CloseAllPopups() override;
    void HidePopupMenu() override;
    void ShowFinalScores(int32_t menu, const std::string (&items)[kFinalScoreItems]) override;
    void BeginTileDraw(const char* tiles) override;
    void CloseTileDraw() override { EndTileDraw(); }
    bool DrawsTilesAutomatically() const override { return m_autoDraw != 0; }
    void SetTrainingGameBar(int32_t mode) override { m_bar.SetMiniGameMode(mode); }
    void SetAnagramPanelLine1(int32_t found, int32_t answers) override;
    void SetAnagramPanelLine2(int32_t found, int32_t moves) override;
    void SetRoundPanelLine1(int32_t round, int32_t rounds) override;
    void SetRoundPanelLine2(int32_t points, int32_t referencePoints) override;
    void SetRoundPanelLine3(int32_t referenceScore) override;
    void ShowReviewText() override;
    void SetWordPageButtons(bool previous, bool next) override
    {
        SetRecapStepButtons(previous, next, true);
    }
    // An open chooser closes with an "a" blank, as if the player had picked it.
    void CloseBlankChooser() override;
    // Opens the chooser; the letter reaches the board when the player picks it (0 now).
    char ChooseBlankLetter() override;

    // Scoreboard and status line.
    void ShowPlayerRows(int32_t rows);
    void SetPlayerName(int32_t row, const char* name);
    void SetPlayerScore(int32_t row, int32_t score);
    void SetPlayerNote(int32_t row, const char* note);
    void SetPlayerNumber(int32_t row, int32_t value);
    void SetPlayerTime(int32_t row, const char* text);
    void RedrawScoreboard();
    void HighlightCurrentPlayer(int32_t seat);
    // Null keeps the stored text and shows it again.
    void SetStatusText(const char* text);
    void RedrawStatusText();
    // The item that shows the status line: the game bar's line over the rack, or the label in
    // the bar's corner while the chat panel is open and the raised rack covers that line.
    CMenuItemId StatusLineItem() const;
    void ShowMiniGamePanel();
    void SetMiniGamePanelText(const char* text);

    // Bag and tile drawing.
    void SetBagCount(int32_t tiles);
    void RemoveBagTiles(int32_t tiles);
    void ShowBagTiles(int32_t tiles) override;
    void OnTilePickerEvent(int16_t item);
    void EndTileDraw();

    // The legend of premium squares: the information menu opens it; while the pointer rests on
    // one of its kinds, the board marks the squares of that kind.
    void ShowLegend();
    // Item 1 (with sound) or -1 (without) closes it.
    void CloseLegend(int16_t item);
    bool IsLegendOpen() const { return m_legendOpen != 0; }
    int16_t GetLegendHighlight() const { return m_legendHighlight; }

    // Popups of the turn and the game menus.
    void ShowBlankLetterChooser();
    void ShowExchangeButton(bool shown) override;
    void OpenExchangePopup();
    void OnExchangePopupEvent(int16_t item);
    void OnGameMenuEvent(int16_t item, CCoreStateMachine* machine);
    void OnTrainingMenuEvent(int16_t item, CCoreStateMachine* machine);
    void HandlePopupResult(int16_t* menu, int16_t* item, CCoreStateMachine* machine);
    void OnGameBarButton(int16_t item, CCoreStateMachine* machine);
    // Each frame of the game or training screen, after the menus were processed.
    void OnControlEvent(int16_t* menu, int16_t* item, CCoreStateMachine* machine);

    // The tutor's and the information popups.
    void OnGuidesMenuEvent(int16_t item);
    void OnInfoMenuEvent(int16_t item);
    void OnRackOrderEvent(int16_t item);
    // The menus without a handler of their own: the rack-order, guides and information menus
    // (-1 only), the tips (9), the unseen tiles (10) and the history (19), each closed by its
    // close item, or silently by -1.
    void OnPlainPopupEvent(int16_t menu, int16_t item);
    void OnBestMovesEvent(int16_t item);
    void OnHintListEvent(int16_t item);
    void ShowGameHistory();
    void ShowUnseenTiles();
    int32_t GetSelectedBestMove() const { return m_selectedBestMove; }

    // The word lists: the chooser (22), the finders (25-32) and their fields (33-47), the export
    // dialog (48, 49); false for another menu.
    bool OnWordListEvent(int16_t menu, int16_t item);
    void OnExportWordListEvent(int16_t item);
    // The look-up popup (21 with the word's field 23); -1 closes it silently.
    void OnLookUpWordEvent(int16_t item);
    // Enter looks up the word of an open look-up popup (its field then takes the next word),
    // else saves an open export dialog, else searches every open finder; false when none acts.
    bool TakeEnterForWordLists();
    // Every finder as closed by its -1: fields hidden, rows let go; the export dialog closed.
    void CloseWordLists();

    // The words played and the words popup (18) with its list (17): the words newest first,
    // the chosen word's definition, and with the auto-update switch on the popup shown after
    // every play.
    void ShowWordsPlayed();
    void UpdateWordsPopup(bool wordsAdded);
    // -1 closes the popup silently.
    void OnWordsPopupEvent(int16_t item);
    void OnPlayedWordsListEvent(int16_t item);
    void SetWordsAutoUpdate(bool on);
    const char* GetWordsPlayed() const { return m_wordsPlayed; }

    // Review pages and step buttons of the training screen.
    void ShowRecapOrProfessorPage(int16_t item);
    void OnStepButtonsEvent(int16_t item);
    void SetRecapStepButtons(bool back, bool forward, bool shown);

    // The chat panel of a network game: the list of lines (menu 4), the entry (menu 24) and the
    // quick chats and sounds. The history is the program's one chat history, which the lobby
    // shows too.
    void EnableChat(bool on);
    void AddChatLine(int32_t player, const char* text) override;
    void AddChatHistoryLine(std::string line);
    void ShowChatHistory(int16_t menu);
    void ClearChatHistory();
    void OnChatPanelEvent(int16_t item);
    bool IsChatOpen() const { return m_chatOpen != 0; }
    int32_t GetChatRows() const { return m_chatRows; }

    CGameBarState& GetGameBar() { return m_bar; }
    int32_t GetBagCount() const { return m_bag.GetCount(); }
    const char* GetRowText(int32_t row, int32_t column) const;
    int32_t GetRowCount() const { return m_rowCount; }
    bool IsQuitPending() const { return m_quitPending != 0; }

private:
    void SetRowText(int32_t row, int32_t column, const char* text);
    void TakeTileFromEnd();
    void FinishTileDraw();
    void Resume();
    void TogglePause();
    void PlayMove(bool onTrainingScreen);
    void EnterKey(int16_t* menu, int16_t* item, CCoreStateMachine* machine);
    void EscapeKey(int16_t* menu, int16_t* item, CCoreStateMachine* machine);
    void ChooseBlankLetter(int16_t item);
    // The chooser away and the letter given to the board's blank.
    void CloseBlankChooser(char letter);
    void ReturnTurnTilesToRack();
    void SetPlayInput(bool board, bool rack);
    void ShowBestMoves(CAbstractOrvexEventHandler& handler);
    void SelectBestMove(CAbstractOrvexEventHandler& handler, int32_t row);
    // Lays a best move or the tutor's move on the board (true), or challenges or opens the
    // exchange.
    bool UseCandidate(CAbstractOrvexEventHandler& handler, int32_t index);
    void ShowNextHint(CAbstractOrvexEventHandler& handler);
    // Game-bar button 10: the hint list opened with its first hint, or closed.
    void ToggleHintList();
    void SaveWordList();
    void CloseExportDialog();
    void HoverLegend();
    // Game-bar buttons 22 and 23 of a training round.
    void LetTheComputerPlay();
    void StartNextRound();
    // Game-bar button 13: the words popup filled and shown, or closed.
    void ToggleWordsPopup();
    // In a network game the other machines pause and resume with this one.
    static void SendPauseToOtherMachines(bool paused);
    void DispatchClick(int16_t* menu, int16_t* item, CCoreStateMachine* machine);
    // Enter sends the chat entry while it is shown and holds a line; false when it does not.
    bool TakeEnterForChat();
    // A right click on a quick chat makes the entry its text, stored and sent.
    void TakeRightClickForChat(int16_t menu, int16_t item);
    void StoreQuickChat(int16_t item);
    void CloseQuickLists();
    void ShowQuickChatLabels();
    // Empties the status line's old item and shows the text in its place now.
    void MoveStatusLine(CMenuItemId from);

    uint8_t m_autoDraw = 0;
    uint8_t m_pickerPending = 0;
    uint8_t m_wordsAdded = 0;
    uint8_t m_legendOpen = 0;
    uint8_t m_blankChooserOpen = 0;
    uint8_t m_quitPending = 0;
    uint8_t m_chatOpen = 0;
    uint8_t m_quickSoundsLoaded = 0;
    // The list rows added to the chat panel since it opened.
    int32_t m_chatRows = 0;
    // The quick chats this machine's player set with a right click.
    std::string m_quickChats[10];
    // The best-moves row chosen, 0-9; -1 none.
    int32_t m_selectedBestMove = -1;
    // The finder popup whose list the export dialog writes.
    int16_t m_exportSource = 0;
    char m_status[256] = {};
    char m_names[kRows][128] = {};
    char m_scores[kRows][64] = {};
    char m_notes[kRows][64] = {};
    char m_clocks[kRows][64] = {};
    int32_t m_rowCount = -1;
    char m_wordsPlayed[512] = {};
    char m_tilesToDraw[8] = {};
    int32_t m_tilesRemaining = 0;
    // The legend's kind under the pointer, 0 none.
    int16_t m_legendHighlight = 0;
    CGameBarState m_bar;
    CBagMenuItems m_bagItems;
    CBagIcons m_bag{&m_bagItems};
    COrvexGameEventHandler* m_notifyTarget = nullptr;
};

// The running program's in-game interface, or null outside a game application.
CGameInterface* ScreenGameInterface();
