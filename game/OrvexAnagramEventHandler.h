#pragma once

// Training mode 1 (lessons 4, 5, 11 to 14): the engine deals letters, and for some lessons a
// pattern on the board's bottom row, and the trainee finds every word of the lesson they make,
// one answer a move of a one-seat round. An accepted answer waits until the next request (or
// the round's end) to be laid into the board's page of found words; a word already found is
// refused here without asking the referee.

#include "game/OrvexSchoolEventHandler.h"

#include <cstdint>
#include <string>

class CGameController;

class COrvexAnagramEventHandler : public COrvexSchoolEventHandler
{
public:
    COrvexAnagramEventHandler(COrvexHandlerContext* context, CGameController* controller);

    void StartMiniGame(int32_t playerId) override;
    void ReceivedGetMove() override;
    void ReceivedNotifyMove() override;
    void ReceivedEndOfGame() override;
    void CommitHumanMove() override;
    // Only the rack: the board holds the word pages.
    void ReceivedSetState() override;
    void UpdateBoard(const CGameState&) override {}
    void UpdatePlayerPanel(const CGameState&) override {}
    void ShowLessonPattern() override;
    // The i-th distinct accepted word of the round, in the order of the moves.
    bool GetMoveWord(int32_t index, std::string* word) override;
    void UpdateStatus() override;

    int32_t GetFoundCount() const { return m_foundCount; }
    const UIPlayRecord& GetLastAnswer() const { return m_lastAnswer; }

private:
    // The answer accepted since the last request, laid into the word page and counted.
    void ShowWaitingAnswer(const CGameState& game);
    void ShowPanel();
    int32_t GetAnswerCount();
    bool WasWordPlayed(const char* word);

    int32_t m_foundCount = 0;
    UIPlayRecord m_lastAnswer;
};
