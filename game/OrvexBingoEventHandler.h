#pragma once

// Training mode 4 (lesson 16): a round exercise in which the trainee looks for a play of all
// seven tiles. The play button commits only an acceptable placement, and a move that formed an
// invalid word counts as a round without points.

#include "game/OrvexBestPlayEventHandler.h"

class COrvexBingoEventHandler : public COrvexBestPlayEventHandler
{
public:
    COrvexBingoEventHandler(COrvexHandlerContext* context, CGameController* controller);

    void ReceivedGetMove() override;
    void ReceivedNotifyMove() override;
    void CommitHumanMove() override;
    int32_t GetRoundCount() const override;
};
