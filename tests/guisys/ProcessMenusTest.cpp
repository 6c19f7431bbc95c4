// The menus' frame driven by scripted input: activations, presses, scroll auto-repeat, focus,
// rollover, shortcuts and drop-downs, on menus built in memory with rectangle pictures.

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysProcessMenus.h"

#include "tests/guisys/DrawRecorder.h"
#include "tests/guisys/MenuInputHarness.h"
#include "tests/guisys/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;

// A background, and menu 2 with push buttons 5 and 6 side by side and a slider 7.
class CProcessMenusTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_menus.m_pictures.Add(0, 0, {0, 0, 800, 600});
        m_menus.m_pictures.Add(1, 0, {100, 100, 400, 300});
        for (int16_t state = 0; state < 3; ++state)
        {
            m_menus.m_pictures.Add(10 + state, 0, {120, 120, 50, 20});
            m_menus.m_pictures.Add(20 + state, 0, {200, 120, 50, 20});
        }
        m_menus.m_pictures.Add(30, 0, {120, 200, 100, 10});
        m_menus.m_pictures.Add(31, 0, {0, 0, 10, 10});
        m_menus.AddMenu(1, 0, 0);
        m_menus.AddMenu(2, 1, 1, 1);
        m_menus.AddItem(5, 3, 10);
        m_menus.AddItem(6, 3, 20);
        m_menus.AddItem(7, 230, 31, 30);
        m_menus.Build();
    }

    SMenuItem* Item(int16_t menuId, int16_t itemId)
    {
        int16_t menuIndex = 0;
        int16_t itemIndex = 0;
        int16_t stack = 0;
        int16_t count = 0;
        FindMenuItem(menuId, itemId, &menuIndex, &itemIndex, &stack, &count);
        return GuiSysContext().m_menuTable[menuIndex]->m_items[itemIndex];
    }

    CMenuBuilder m_menus;
    CDrawRecorder m_recorder;
    CMenuInputHarness m_input;
};

TEST_F(CProcessMenusTest, ActivatesOnReleaseOverThePressedItemOnly)
{
    struct SCase
    {
        const char* script;
        Strings log;
    };
    const SCase cases[] = {
        {"move 130 125; frame; down L; frame; up L; frame", {"3 activate 2 5"}},
        {"move 130 125; frame; down L; frame; move 210 125; up L; frame", {}},
        {"move 130 125; frame; down L; frame; move 600 500; up L; frame", {}},
        // The slider keeps its ids wherever the pointer is released.
        {"move 150 205; frame; down L; frame; move 700 20; up L; frame", {"3 activate 2 7"}},
        // Both buttons held cancel the press.
        {"move 130 125; frame; down L; frame; down R; frame; up L; up R; frame", {}},
    };
    for (const SCase& each : cases)
    {
        CMenuInputHarness input;
        input.Run(each.script);
        EXPECT_EQ(input.m_log, each.log) << each.script;
    }
}

TEST_F(CProcessMenusTest, BothButtonsReturnNothingAndLeaveTheButtonUp)
{
    m_input.Run("move 130 125; frame; down L; frame");
    EXPECT_EQ(Item(2, 5)->m_state, 1);
    m_input.Run("down R");
    m_input.Frame();
    EXPECT_EQ(m_input.m_lastResult, 0);
    EXPECT_EQ(m_input.m_menuId, 0);
    EXPECT_EQ(m_input.m_itemId, 0);
    EXPECT_EQ(Item(2, 5)->m_state, 0);
}

} // namespace
