#pragma once

#include "wordgame/GameState.h"

#include <cstdint>
#include <functional>
#include <string>

class CLexavantBoard;
class COrvexGameEventHandler;
class CRack;
class CScreenHarness;

// A game against the computer on the game screen, and what its tests read of it.
constexpr int32_t kStrength = 20;

// The seeded deal gives the person, who moves first, DRGKIIT.
constexpr int32_t kCentre = 7;
constexpr int32_t kCentreX = 399, kCentreY = 258;
constexpr int32_t kRackY = 560;

bool StartGame(CScreenHarness& harness);
// The computer waits computerDelayMs before it answers; options sets the game's options
// before it starts.
bool StartSeededGame(CScreenHarness& harness, uint32_t computerDelayMs,
                     const std::function<void(COrvexGameEventHandler&)>& options = {});

CRack& Rack(CScreenHarness& harness);
CLexavantBoard& Board(CScreenHarness& harness);
std::string SortedRack(CScreenHarness& harness);
// The screen x of a rack slot's middle, -1 when no slot is there.
int32_t SlotX(CScreenHarness& harness, int32_t slot);
int32_t SlotOf(CScreenHarness& harness, char letter);
// The lowest-numbered bag icon shown, 0 when none.
int16_t FirstShownIcon();
CGameState RefereeGame(CScreenHarness& harness);
bool WaitFor(CScreenHarness& harness, const std::function<bool()>& reached, int32_t frames = 600);
