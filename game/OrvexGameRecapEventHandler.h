#pragma once

// Training mode 5: the review of one of the trainee's recorded games. The game is loaded from
// the game records, shown after a chosen move on the board, rack and scoreboard, and the
// tutor's review of that position is served page by page (pages cached, at most 25) to the
// review pages of the in-game interface, whose step buttons move through the game.

#include "game/OrvexSchoolEventHandler.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"

#include <cstdint>
#include <string>

constexpr int32_t kReviewPageCache = 25;

class COrvexGameRecapEventHandler : public COrvexSchoolEventHandler
{
public:
    explicit COrvexGameRecapEventHandler(COrvexHandlerContext* context);

    void ReceivedGetMove() override { NeverReceived("ReceivedGetMove"); }
    void ReceivedNotifyMove() override { NeverReceived("ReceivedNotifyMove"); }
    void ReceivedNewGame() override { NeverReceived("ReceivedNewGame"); }
    void ReceivedEndOfGame() override { NeverReceived("ReceivedEndOfGame"); }
    void ReceivedSetState() override;
    void UpdateRack(const CGameState& game, bool afterMove) override;
    void UpdatePlayerPanel(const CGameState& game) override;
    void StartMiniGame(int32_t playerId) override;

    // The current page into the buffer (size bytes with its terminator).
    void BuildPage(char* buffer, int32_t size);
    void NextPage(char* buffer, int32_t size);
    void PreviousPage(char* buffer, int32_t size);
    bool IsFirstPage() const { return m_page == 0; }
    bool IsLastPage() const { return m_continuation == 0 && m_page == m_lastBuiltPage; }
    void StepForward();
    void StepBack();
    // False while no recorded game with moves is loaded: the steps and pages do nothing.
    bool HasGame() const { return m_moveCount > 0; }

    void SetGameIndex(int32_t index) { m_gameIndex = index; }
    int32_t GetReplayPosition() const { return m_replayPosition; }
    int32_t GetRecordedMoveCount() const { return m_moveCount; }
    int32_t GetPage() const { return m_page; }
    const CGameState& GetRecordedGame() const { return m_recordedGame; }

private:
    void ShowPosition();
    void ForgetPages();

    CGameRulesPtr m_rules;
    CGameState m_recordedGame;
    int32_t m_gameIndex = 0;
    int32_t m_replayPosition = 1;
    int32_t m_moveCount = 0;
    int32_t m_page = 0;
    int32_t m_lastBuiltPage = -1;
    std::string m_pageCache[kReviewPageCache];
    int32_t m_continuation = 0;
};
