/*
 * Answers the questions tests put to a running screen and brings a harness to the point where a
 * training round waits for its trainee. The item queries read the menu system directly and need no
 * harness, while the round helpers go through the harness's application and run its frames.
 */
#include "tests/screens/ScreenQueries.h"

#include "core/CoreStateMachine.h"
#include "game/AbstractOrvexEventHandler.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"
#include "screens/GameInterface.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenServices.h"
#include "tests/screens/ScreenHarness.h"
#include "wordgame/GameController.h"

#include <algorithm>
#include <utility>
#include <vector>

bool Shown(int16_t menuId, int16_t itemId)
{
    int16_t shown = 0;
    GetMenuAttribute(menuId, itemId, 0, &shown);
    return shown != 0;
}

int16_t ShownFrame(int16_t menuId, int16_t itemId)
{
    int16_t frame = 0;
    GetMenuAttribute(menuId, itemId, 1, &frame);
    return frame;
}

std::string ItemText(int16_t menuId, int16_t itemId, int32_t capacity)
{
    // The zeroed buffer makes an item that writes nothing read as empty text. The capacity must be
    // at least 1.
    std::vector<char> text(size_t(capacity), '\0');
    GetMenuItemText(menuId, itemId, text.data(), capacity);
    return text.data();
}

CShownColumn ShownColumn(int16_t menuId, int16_t firstItem, int16_t lastItem)
{
    std::vector<std::pair<int32_t, int16_t>> column;
    for (int16_t item = firstItem; item <= lastItem; ++item)
    {
        int32_t x = 0, y = 0, width = 0, height = 0;
        if (Shown(menuId, item) && ScreenItemRect(menuId, item, &x, &y, &width, &height))
            column.emplace_back(y, item);
    }
    // Pairs sort by top and then by id: item 5 at 80 and item 6 at 40 give items 6, 5 and tops 40,
    // 80, and items level with each other come in id order.
    std::sort(column.begin(), column.end());
    CShownColumn shown;
    for (const auto& [top, item] : column)
    {
        shown.items.push_back(item);
        shown.tops.push_back(int16_t(top));
    }
    return shown;
}

CGameInterface& Interface(CScreenHarness& harness)
{
    // Needs an application whose game interface already exists and is a CGameInterface.
    return *dynamic_cast<CGameInterface*>(harness.Application().GetGameInterface());
}

bool StartBestPlayRound(CScreenHarness& harness, uint32_t seed)
{
    if (!harness.StartAtMainMenu())
        return false;
    CLexavant2_Application& application = harness.Application();
    const int32_t trainee = application.GetPlayerDatabase()->AddPlayer("Ann");
    application.GetGameHandler()->GetGameController()->SeedGenerator(seed);
    application.GetGameHandler()->SetActive(false);
    application.CreateOrvexSchoolHandler(3);
    // The lesson is set before the school screen is requested, so it is in place when the screen
    // is entered.
    application.GetSchoolHandler()->GetNextGameSetup().m_lesson = 15;
    harness.RequestWithParameter(INTERFACE_SCHOOL, CORE_TRANSITION_PUSH, trainee);
    // The wait runs first, so the state is compared after the frames and not before them.
    return AwaitTraineeMoveRequest(harness) && harness.State() == INTERFACE_SCHOOL;
}

bool AwaitTraineeMoveRequest(CScreenHarness& harness)
{
    CLexavant2_Application& application = harness.Application();
    return harness.FramesUntil(
        [&]
        {
            // The handler is fetched anew for each test of the condition, and having none counts
            // as not asked yet. After 1000 frames, 16 seconds on the harness clock, the wait gives
            // up.
            const auto* school = application.GetSchoolHandler();
            return school && bool(school->GetRequest(REQUEST_GET_MOVE));
        },
        1000);
}
