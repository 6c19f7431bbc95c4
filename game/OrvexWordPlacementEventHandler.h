#pragma once

// Training mode 2 (lesson 17): a round exercise on positions with the lesson's rack, in which
// the panel and the reactions follow the running totals and a play the computer challenges
// gives its points back.

#include "game/OrvexBestPlayEventHandler.h"

class COrvexWordPlacementEventHandler : public COrvexBestPlayEventHandler
{
public:
    COrvexWordPlacementEventHandler(COrvexHandlerContext* context, CGameController* controller);

    void StartMiniGame(int32_t playerId) override;
    void ReceivedNotifyMove() override;
    int32_t GetRoundCount() const override;

private:
    // The player points before the last counted play. It starts at 0 with every exercise: a
    // challenged first play must not bring back the previous exercise's total.
    int32_t m_savedTotal = 0;
};
