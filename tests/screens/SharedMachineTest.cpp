// Games of several people at one machine: what the popup's OK answers, and whose wish decides
// how the new tiles are drawn.

#include "core/CoreStateMachine.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "game/Rack.h"
#include "plat/PlatInput.h"
#include "screens/GameInterface.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenScript.h"
#include "screens/ScreenServices.h"
#include "tests/screens/GameScreenSetup.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenQueries.h"
#include "wordgame/GameController.h"
#include "wordgame/GameSetup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
constexpr int16_t kPopup = 1000;
constexpr int16_t kBag = 3;
constexpr uint32_t kNoNode = UINT32_MAX;

// A new text in the open popup is a new popup: the OK pressed while the old text showed and
// released over the new one answers neither.
TEST(SharedMachineTest, AnOkPressedOverOneTextDoesNotAnswerTheTextThatReplacedIt)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartSeededGame(harness, 600000));
    Interface(harness).ShowPopup("First", 5);
    harness.Frame();
    int32_t x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(ScreenItemRect(kPopup, 5, &x, &y, &width, &height));
    x += width / 2;
    y += height / 2;
    PlatPictureToWindowPoint(&x, &y);
    const auto frame = [&] { harness.Frame(); };
    PlatInjectMouseMove(x, y);
    PlatInjectMouseButton(1, true, x, y);
    TakeWaitingInput(frame);
    Interface(harness).ShowPopup("Second", 5);
    PlatInjectMouseButton(1, false, x, y);
    TakeWaitingInput(frame);
    harness.Frames(2);
    EXPECT_TRUE(Interface(harness).IsPopupOpen());
    EXPECT_TRUE(Shown(kPopup)) << "the second text is still up";
    harness.Click(kPopup, 5);
    EXPECT_FALSE(Interface(harness).IsPopupOpen());
    EXPECT_FALSE(Shown(kPopup));
}

// Nova has her tiles drawn at once, Rex picks his from the bag: Nova's swap brings her new tile
// without the bag, although it is Rex's turn by the time it arrives.
TEST(SharedMachineTest, TheDrawerOwnWishDecidesWhetherTheBagOpens)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    CLexavant2_Application& application = harness.Application();
    CPlayerDatabase* players = application.GetPlayerDatabase();
    ASSERT_NE(players, nullptr);
    const int32_t nova = players->AddPlayer("Nova"), rex = players->AddPlayer("Rex");
    players->SetFlagA(nova, true);
    COrvexGameEventHandler& game = *application.GetGameHandler();
    game.GetGameController()->SeedGenerator(1);
    game.ResetPlayerList();
    game.AddPlayerToList("Nova", int32_t(PT_HUMAN), 0, nova, kNoNode, 0, 0, 0, 0);
    game.AddPlayerToList("Rex", int32_t(PT_HUMAN), 0, rex, kNoNode, 0, 0, 0, 0);
    game.StartGame();
    application.GetStateMachine()->RequestTransition(INTERFACE_GAME, CORE_TRANSITION_CHANGE);
    ASSERT_TRUE(harness.FramesUntil(
        [&] { return harness.State() == INTERFACE_GAME && Shown(kPopup); }, 3000));
    EXPECT_EQ(ItemText(kPopup, 7), "Nova, it is your turn. Click OK when you are ready.");
    harness.Click(kPopup, 5);
    ASSERT_FALSE(Shown(kPopup));
    const std::string rack = Rack(harness).SlotText();
    const size_t tile = rack.find_first_not_of('.');
    ASSERT_NE(tile, std::string::npos);
    game.ReplyExchange(rack.substr(tile, 1).c_str());
    ASSERT_TRUE(harness.FramesUntil([&] { return Shown(kPopup) || Shown(kBag); }, 3000));
    EXPECT_FALSE(Shown(kBag)) << "the bag opened for Nova";
    EXPECT_EQ(ItemText(kPopup, 7), "Rex, it is your turn. Click OK when you are ready.");
}
} // namespace
