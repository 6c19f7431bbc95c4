// Moving menus with the right button: a window moves with its own layer, and an ordinary menu,
// which shares the menu layer with every other menu, stays where it is drawn and hit. And the
// loss of the window's focus, which ends whatever press or drag was under way.

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysHitTests.h"
#include "guisys/GuiSysLifeCycle.h"

#include "core/DrawingPipeline.h"
#include "core/Layer.h"
#include "tests/guisys/GuiSysTestSupport.h"
#include "tests/guisys/MenuInputHarness.h"
#include "tests/guisys/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{

// A background; an ordinary movable menu 2 with button 5 at (120, 120) and a label 6 at
// (120, 200) that pops up the hidden menu 7; a movable window 4 at (550, 50) with button 8
// at (560, 60).
class CRightDragAndFocusTest : public testing::Test
{
protected:
    // The layers are created before the menus are built, as window 4 is given one of its own.
    // Pictures 10 to 12 and 20 to 22 are the three states of buttons 5 and 8.
    void SetUp() override
    {
        CGameFontArchive* archive =
            m_drawing.MakeArchive("Fixed", PatternFont(8), kPatternFirst, kPatternLast);
        g_GuiSysGraphicsManager.CreateLayers(&m_drawing.m_screen, archive, 0, 0, 800, 600, 4);
        m_menus.m_pictures.Add(0, 0, {0, 0, 800, 600});
        m_menus.m_pictures.Add(1, 0, {100, 100, 400, 300});
        m_menus.m_pictures.Add(2, 0, {550, 50, 200, 150});
        m_menus.m_pictures.Add(3, 0, {120, 200, 80, 20});
        m_menus.m_pictures.Add(4, 0, {120, 230, 100, 60});
        for (int16_t state = 0; state < 3; ++state)
        {
            m_menus.m_pictures.Add(10 + state, 0, {120, 120, 50, 20});
            m_menus.m_pictures.Add(20 + state, 0, {560, 60, 50, 20});
        }
        m_menus.AddMenu(1, 0, 0);
        m_menus.AddMenu(2, 1, 1, 2);
        m_menus.AddItem(5, 3, 10);
        // The label's state holds the id of the menu it opens, here 7.
        m_menus.AddItem(6, 80, -1, 3)->m_state = 7;
        m_menus.AddMenu(4, GUISYS_KIND_WINDOW, 2, 1);
        m_menus.AddItem(8, 3, 20);
        m_menus.AddMenu(7, 1, 4, 3, 0);
        m_menus.Build();
    }

    // The graphics manager is global and outlives the fixture. TearDown runs before the members
    // are destroyed, so the layers go while m_drawing's screen still exists.
    void TearDown() override { g_GuiSysGraphicsManager.DestroyLayers(); }

    // A layer that is not found gives a default rectangle, so a test fails on its comparison
    // instead of reading through a null pointer.
    static CCoreRect LayerRect(int32_t id)
    {
        CLayer* layer = g_GuiSysGraphicsManager.GetPipeline()->FindLayer(uint32_t(id));
        return layer ? layer->GetScreenRect() : CCoreRect{};
    }

    // Looks the layer up in the draw stack at each call. m_drawTop is the index of the last entry,
    // not a count, hence the <=.
    static int32_t WindowLayer()
    {
        const SGuiSysContext& context = GuiSysContext();
        for (int32_t i = 0; i <= context.m_drawTop; ++i)
            if (context.m_drawStack[i].m_menuId == 4)
                return context.m_drawStack[i].m_layerId;
        return GUISYS_NONE;
    }

    // Item id 0 addresses the menu itself, and attribute 0 then tells whether it is shown.
    static bool Shown(int16_t menuId)
    {
        int16_t shown = 0;
        GetMenuAttribute(menuId, 0, 0, &shown);
        return shown != 0;
    }

    // Both ids start at 0, and the pair 0, 0 is what the tests expect where no item is hit, even
    // on a menu's bare panel.
    static std::pair<int16_t, int16_t> ItemAt(int32_t x, int32_t y)
    {
        int16_t menuId = 0;
        int16_t itemId = 0;
        FindItemAt(x, y, &menuId, &itemId);
        return {menuId, itemId};
    }

    CGuiSysDrawingFixture m_drawing;
    CMenuBuilder m_menus;
};

// The press lands on button 5, which covers 120 to 170 by 120 to 140. Afterwards the shared layer
// must lie where it was, the button must still be hit near its old corner, the point at 220, 125
// must hold no item, and the right button must have logged no action.
TEST_F(CRightDragAndFocusTest, ARightClickOrDragOnAnOrdinaryMenuMovesNothing)
{
    const CCoreRect menuLayer = LayerRect(g_GuiSysGraphicsManager.GetMenuLayer());
    ASSERT_EQ(menuLayer.right - menuLayer.left, 800);
    const char* scripts[] = {
        "move 130 125; frame; down R; frame; up R; frame",
        "move 130 125; frame; down R; frame; move 180 165; frame; move 230 205; frame; up R; frame",
    };
    for (const char* script : scripts)
    {
        CMenuInputHarness input;
        input.Run(script);
        const CCoreRect after = LayerRect(g_GuiSysGraphicsManager.GetMenuLayer());
        EXPECT_EQ(after.left, menuLayer.left) << script;
        EXPECT_EQ(after.top, menuLayer.top) << script;
        EXPECT_EQ(ItemAt(121, 121), std::make_pair(int16_t(2), int16_t(5))) << script;
        EXPECT_EQ(ItemAt(120 + 50 + 50, 125), std::make_pair(int16_t(0), int16_t(0))) << script;
        EXPECT_EQ(input.m_log, std::vector<std::string>{}) << script;
    }
}

// The press at 600, 150 is on the window but clear of button 8. The pointer travels 50, 30, so the
// layer goes from 550, 50 to 600, 80 and the button's corner from 560, 60 to 610, 90; the hit test
// asks one pixel inside that.
TEST_F(CRightDragAndFocusTest, ARightDragMovesAWindowWithItsLayerAndHitTests)
{
    const CCoreRect before = LayerRect(WindowLayer());
    ASSERT_EQ(before.left, 550);
    ASSERT_EQ(before.top, 50);
    CMenuInputHarness input;
    input.Run("move 600 150; frame; down R; frame; move 650 180; frame; up R; frame");
    const CCoreRect after = LayerRect(WindowLayer());
    EXPECT_EQ(after.left, 600);
    EXPECT_EQ(after.top, 80);
    EXPECT_EQ(ItemAt(561 + 50, 61 + 30), std::make_pair(int16_t(4), int16_t(8)));
    EXPECT_EQ(ItemAt(121, 121), std::make_pair(int16_t(0), int16_t(0)))
        << "the focused window keeps the pointer to itself";
}

// Attribute 8 reads the button's state, 1 while it is held. The release is sent after the reset on
// purpose: without the press it belonged to, it must log nothing, while a full click afterwards
// works as usual.
TEST_F(CRightDragAndFocusTest, AFocusLossEndsAPressAndADrag)
{
    CMenuInputHarness input;
    input.Run("move 130 125; frame; down L; frame");
    int16_t state = 0;
    GetMenuAttribute(2, 5, 8, &state);
    ASSERT_EQ(state, 1);
    EXPECT_EQ(ResetMenuInput(), 1);
    GetMenuAttribute(2, 5, 8, &state);
    EXPECT_EQ(state, 0) << "the button comes up";
    input.Run("up L; frame; frame");
    EXPECT_EQ(input.m_log, std::vector<std::string>{}) << "a release after the loss is no click";
    input.Run("down L; frame; up L; frame");
    EXPECT_EQ(input.m_log, std::vector<std::string>{"6 activate 2 5"}) << "the next click is";

    // The drag has carried the window 20 pixels, from 550 to 570. The script never releases the
    // right button, so a drag that survived the reset would take the window on by 700 - 620 = 80,
    // to 650.
    input.Run("move 600 150; down R; frame; move 620 160; frame");
    ASSERT_EQ(LayerRect(WindowLayer()).left, 570);
    ResetMenuInput();
    EXPECT_EQ(GuiSysContext().m_frame.m_dragging, 0);
    input.Run("move 700 200; frame; frame");
    EXPECT_EQ(LayerRect(WindowLayer()).left, 570) << "the window no longer follows";
}

// Here the reset comes with nothing pressed or dragged. It must leave the input ready for use, so
// that a click on label 6, which covers 120 to 200 by 200 to 220, still shows menu 7, hidden since
// SetUp.
TEST_F(CRightDragAndFocusTest, APopupLabelStillOpensItsPopupAfterAFocusLoss)
{
    ResetMenuInput();
    CMenuInputHarness input;
    input.Run("move 130 205; frame; down L; frame; up L; frame");
    EXPECT_TRUE(Shown(7));
}

} // namespace
