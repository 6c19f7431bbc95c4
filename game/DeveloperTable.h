#pragma once

#include <cstdint>

class CLexavant2_Application;

// The developer's view of the running game while the game screen does not exist: the board of
// the referee's position in the game layer, premium squares and tiles in plain colours,
// redrawn when the position changes.
class CDeveloperTable
{
public:
    void Draw(CLexavant2_Application& application);

private:
    void ShowComputersPlays(CLexavant2_Application& application);

    int32_t m_drawnMoves = -1;
};
