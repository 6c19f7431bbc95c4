#pragma once

// Training mode 6: pages of the tutor's analysis of the trainee's recent recorded games (a
// rating estimate, the errors by category, a recommended exercise), built anew on every call.

#include "game/OrvexSchoolEventHandler.h"

#include <cstdint>

class COrvexProfessorEventHandler : public COrvexSchoolEventHandler
{
public:
    explicit COrvexProfessorEventHandler(COrvexHandlerContext* context);

    void ReceivedGetMove() override { NeverReceived("ReceivedGetMove"); }
    void ReceivedNotifyMove() override { NeverReceived("ReceivedNotifyMove"); }
    void ReceivedNewGame() override { NeverReceived("ReceivedNewGame"); }
    void ReceivedEndOfGame() override { NeverReceived("ReceivedEndOfGame"); }
    void UpdateBoard(const CGameState&) override {}
    void UpdatePlayerPanel(const CGameState&) override {}
    void StartMiniGame(int32_t playerId) override;

    void BuildPage(char* buffer, int32_t size);
    void NextPage(char* buffer, int32_t size);
    void PreviousPage(char* buffer, int32_t size);
    bool IsFirstPage() const { return m_page == 0; }
    bool IsLastPage() const { return m_lastPage; }
    int32_t GetPage() const { return m_page; }

private:
    int32_t m_page = 0;
    bool m_lastPage = false;
};
