/*
 * Brings a game against the computer up on the harness, then gives tests live references to its
 * rack and board, plus a copy of the referee's state. The start functions must succeed before the
 * readers are used, since those go through the running application's objects. Clicks are aimed by
 * chaining two helpers: SlotOf turns a letter into a slot, and SlotX turns that slot into a screen
 * x.
 */
#include "tests/screens/GameScreenSetup.h"

#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/OrvexGameEventHandler.h"
#include "game/Rack.h"
#include "screens/InterfaceStateIds.h"
#include "screens/LocalGameStart.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenQueries.h"
#include "wordgame/GameController.h"
#include "wordgame/Referee.h"

#include <algorithm>

bool StartGame(CScreenHarness& harness)
{
    if (!harness.StartAtMainMenu() ||
        !StartLocalGameAgainstComputer(harness.Application().GetStateMachine(), "Ada", kStrength))
        return false;
    harness.Frames(3);
    return harness.State() == INTERFACE_GAME;
}

bool StartSeededGame(CScreenHarness& harness, uint32_t computerDelayMs,
                     const std::function<void(COrvexGameEventHandler&)>& options)
{
    if (!harness.StartAtMainMenu())
        return false;
    COrvexGameEventHandler& game = *harness.Application().GetGameHandler();
    CGameController* controller = game.GetGameController();
    // The seed has to be set before the game starts, because tests name the dealt letters
    // literally.
    controller->SeedGenerator(1);
    controller->SetComputerDelay(computerDelayMs);
    if (options)
        options(game);
    if (!StartLocalGameAgainstComputer(harness.Application().GetStateMachine(), "Ada", kStrength))
        return false;
    harness.Frames(3);
    return harness.State() == INTERFACE_GAME;
}

CRack& Rack(CScreenHarness& harness)
{
    return *harness.Application().GetPlaySurface().m_rack;
}

CLexavantBoard& Board(CScreenHarness& harness)
{
    return *harness.Application().GetPlaySurface().m_board;
}

std::string SortedRack(CScreenHarness& harness)
{
    std::string letters = Rack(harness).SlotText();
    letters.erase(std::remove(letters.begin(), letters.end(), '.'), letters.end());
    // A blank's '{' follows 'z' in ASCII, so it sorts last, as in "abde{".
    std::sort(letters.begin(), letters.end());
    return letters;
}

int32_t SlotX(CScreenHarness& harness, int32_t slot)
{
    // The first x that hits is the slot's left edge; an edge at 300 gives 320.
    for (int32_t x = 0; x < 800; ++x)
        if (Rack(harness).SlotAt(x, kRackY) == slot)
            return x + 20;
    return -1;
}

int32_t SlotOf(CScreenHarness& harness, char letter)
{
    const std::string slots = Rack(harness).SlotText();
    // Duplicates give the leftmost, so 'i' in "drgkiit" is 4; an absent letter's npos becomes -1.
    return int32_t(slots.find(letter));
}

int16_t FirstShownIcon()
{
    for (int16_t icon = 1; icon <= 100; ++icon)
        if (Shown(3, icon))
            return icon;
    return 0;
}

CGameState RefereeGame(CScreenHarness& harness)
{
    return harness.Application()
        .GetGameHandler()
        ->GetGameController()
        ->GetReferee()
        .CopyGameState();
}

bool WaitFor(CScreenHarness& harness, const std::function<bool()>& reached, int32_t frames)
{
    // The condition is tested before each frame and once more on return, so it must bear repeated
    // calls.
    for (int32_t count = 0; count < frames && !reached(); ++count)
        harness.Frame();
    return reached();
}
