#pragma once

#include "game/GameInterface.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The in-game interface of headless runs and tests: every call becomes one line of its log
// ("status: ...", "popup: ..."), a tile draw and a popup close by themselves after a set number
// of frames, and the blank chooser answers with the letters of a script, one a call.
class CRecordingGameInterface : public IGameInterface
{
public:
    CRecordingGameInterface() = default;

    // Lines are also written to the stream as they are made (null: kept only).
    void SetEcho(std::FILE* stream) { m_echo = stream; }
    void SetCloseAfterFrames(int32_t frames) { m_closeAfterFrames = frames; }
    void SetBlankLetters(std::string letters) { m_blankLetters = std::move(letters); }
    const std::vector<std::string>& GetLog() const { return m_log; }
    void ClearLog() { m_log.clear(); }
    // How many log lines begin with the prefix.
    int32_t CountLines(const std::string& prefix) const;
    bool IsTileDrawOpen() const { return m_tileDrawFrames >= 0; }
    // Closes the open popup at once, as its button would, and the game held for it goes on.
    void PressPopupButton();

    void SetNotifyTarget(COrvexGameEventHandler* handler) override { m_handler = handler; }
    void Process() override;

    void PrepareNewGame(int32_t playerCount) override;
    void SetStatusLine(const char* text) override;
    void AddChatLine(int32_t player, const char* text) override;
    void SetGameBarPhase(int32_t phase) override;
    void SetNormalGameBar(int32_t gameType, bool autoChallenge, bool timers) override;
    void SetHintButtons(bool hints, bool guides) override;
    void NotePopupOpen() override;
    void RefreshGameBar() override {}
    void ShowScore(int32_t seat, int32_t score) override;
    void SetScoreboardName(int32_t seat, const char* name) override;
    void SetScoreboardNote(int32_t seat, const char* note) override;
    void MarkSeatToMove(int32_t seat) override;
    void ShowClock(int32_t seat, const char* text) override;
    void SetBagCount(int32_t tiles, bool show) override;
    void TakeFromBag(int32_t tiles) override;
    void AddPlayedWord(const char* word) override;
    void RefreshWordsPopup(bool) override {}
    void ClearHintList() override {}
    void ShowPopup(const char* text, int32_t button) override;
    bool IsPopupOpen() const override { return m_popupFrames >= 0; }
    void CloseAllPopups() override;
    void HidePopupMenu() override;
    void ShowFinalScores(int32_t menu, const std::string (&items)[kFinalScoreItems]) override;
    void BeginTileDraw(const char* drawn) override;
    void CloseTileDraw() override;
    bool DrawsTilesAutomatically() const override { return false; }
    void SetTrainingGameBar(int32_t mode) override;
    void SetAnagramPanelLine1(int32_t found, int32_t answers) override;
    void SetAnagramPanelLine2(int32_t found, int32_t moves) override;
    void SetRoundPanelLine1(int32_t round, int32_t rounds) override;
    void SetRoundPanelLine2(int32_t points, int32_t referencePoints) override;
    void SetRoundPanelLine3(int32_t referenceScore) override;
    void ShowReviewText() override { Record("review text"); }
    void SetWordPageButtons(bool previous, bool next) override
    {
        Record(std::string("word pages: previous ") + (previous ? "on" : "off") + ", next " +
               (next ? "on" : "off"));
    }
    void CloseBlankChooser() override {}
    char ChooseBlankLetter() override;

private:
    void Record(std::string line);
    void FinishTileDraw();

    COrvexGameEventHandler* m_handler = nullptr;
    std::FILE* m_echo = nullptr;
    std::vector<std::string> m_log;
    int32_t m_closeAfterFrames = 2;
    int32_t m_tileDrawFrames = -1;
    int32_t m_popupFrames = -1;
    std::string m_blankLetters;
    size_t m_nextBlank = 0;
};
