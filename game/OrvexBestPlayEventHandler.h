#pragma once

// Training mode 3 (lesson 15): in each round the trainee looks for the highest-scoring play of
// a position a computer played to, and the round is scored against the best play the move
// finder knows. Its round bodies (start, request, commit, panel, status, round end) are those of
// every round exercise: word placement and bingo derive from it with their own round counts.

#include "game/OrvexSchoolEventHandler.h"

#include <cstdint>

class CGameController;

class COrvexBestPlayEventHandler : public COrvexSchoolEventHandler
{
public:
    COrvexBestPlayEventHandler(COrvexHandlerContext* context, CGameController* controller);

    void StartMiniGame(int32_t playerId) override;
    void ReceivedGetMove() override;
    void ReceivedNotifyMove() override;
    void ReceivedEndOfGame() override;
    void CommitHumanMove() override;
    void UpdatePlayerPanel(const CGameState& game) override;
    void UpdateStatus() override;

    // N, the rounds of an exercise (a tuning value per mode).
    virtual int32_t GetRoundCount() const;
    int32_t GetRound() const { return m_trainingRound; }
    int32_t GetPlayerPoints() const { return m_trainingPlayerPoints; }
    int32_t GetReferencePoints() const { return m_trainingReferencePoints; }
    // The score of the best play of this round's position (candidate 0).
    int32_t GetReferenceScore() const { return m_referenceScore; }

protected:
    COrvexBestPlayEventHandler(COrvexHandlerContext* context, CGameController* controller,
                               const char* className, int32_t mode);
    // The round's counting: the trainee's score (unless the automatic player moved or a word is
    // invalid), one round more and the reference score.
    void CountRound(const CMove& move, const CGameState& game);
    void ShowPanel();

    int32_t m_referenceScore = 0;
};
