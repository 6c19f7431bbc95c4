// Shortcuts, focus, rollover, drop-downs, option groups, blinking, the walk to the next text
// field and the points of a line, through the menus' frame where they happen there.

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysItemBehaviours.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysProcessMenus.h"

#include "tests/guisys/DrawRecorder.h"
#include "tests/guisys/MenuInputHarness.h"
#include "tests/guisys/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;

// Returns the live item in the context's menu table, so a test's writes to it change the menu the
// frames run on. It gives null for an item that is not found; most callers use the result
// unchecked, so the menus must be built first.
SMenuItem* Item(int16_t menuId, int16_t itemId)
{
    int16_t menuIndex = 0;
    int16_t itemIndex = 0;
    int16_t stack = 0;
    int16_t count = 0;
    if (!FindMenuItem(menuId, itemId, &menuIndex, &itemIndex, &stack, &count))
        return nullptr;
    return GuiSysContext().m_menuTable[menuIndex]->m_items[itemIndex];
}

// Rows belong to the menu whose id is in m_owner, and they are numbered from 1 in the order added.
// InitListRow comes first so that the fields not set here have their defaults, and snprintf cuts a
// text that is too long.
void AddRows(int16_t owner, const Strings& texts)
{
    for (const std::string& text : texts)
    {
        MenuListRow row;
        InitListRow(&row);
        row.m_owner = owner;
        std::snprintf(row.m_rowText, sizeof row.m_rowText, "%s", text.c_str());
        AddListRow(&row);
    }
}

// Menu 2: push button 5 (shortcut A, scan code 30), button 6 (Shift+S), a window 4 of kind 8
// (hidden until a test shows it) with a button 1 of its own.
class CInputBehavioursTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_menus.m_pictures.Add(0, 0, {0, 0, 800, 600});
        m_menus.m_pictures.Add(1, 0, {100, 100, 400, 300});
        m_menus.m_pictures.Add(2, 0, {550, 100, 200, 200});
        // Each button gets three pictures in one place, one for each state, so that it stays under
        // the pointer when it is pressed. Picture numbers follow the item: 10 to 12 for button 5,
        // 20 to 22 for button 6, and 30 to 32 for the window's button.
        for (int16_t state = 0; state < 3; ++state)
        {
            m_menus.m_pictures.Add(10 + state, 0, {120, 120, 50, 20});
            m_menus.m_pictures.Add(20 + state, 0, {200, 120, 50, 20});
            m_menus.m_pictures.Add(30 + state, 0, {560, 110, 50, 20});
        }
        m_menus.AddMenu(1, 0, 0);
        m_menus.AddMenu(2, 1, 1, 1);
        m_menus.AddItem(5, 3, 10)->m_shortcut = 30;
        // Shift is part of the number: 88 is added to the key's scan code, so 119 stands for Shift
        // with scan code 31.
        m_menus.AddItem(6, 3, 20)->m_shortcut = 88 + 31;
        m_menus.AddMenu(4, 8, 2, 1, 0);
        m_menus.AddItem(1, 3, 30);
        m_menus.Build();
    }

    CMenuBuilder m_menus;
    CDrawRecorder m_recorder;
    CMenuInputHarness m_input;
};

// A log entry begins with the frame it happened in, then names the menu and the item. In the
// second case one frame passes, then three more, and the next key completes the press in the
// fifth: "5 activate 2 5". The third case presses scan code 31 without Shift and must log nothing.
TEST_F(CInputBehavioursTest, ShortcutsPressThenCompleteOnTheNextKeyOrTheirRelease)
{
    struct SCase
    {
        const char* script;
        Strings log;
    };
    const SCase cases[] = {
        // A tap completes on its release.
        {"key 30 65; frame; keyup 30 65; frame", {"2 activate 2 5"}},
        // Held, it waits; the next key completes it.
        {"key 30 65; frame; frames 3; key 57 32; frame", {"5 activate 2 5"}},
        {"key 31 83; frame; keyup 31 83; frame", {}},
        {"key 42 16; key 31 83; frame; keyup 31 83; frame", {"2 activate 2 6"}},
    };
    for (const SCase& each : cases)
    {
        // A new harness for each case starts with an empty log and counts its frames from one,
        // while the menus stay the same.
        CMenuInputHarness input;
        input.Run(each.script);
        EXPECT_EQ(input.m_log, each.log) << each.script;
        // Lets go of the keys a script may have left down, such as Shift in the last case, and
        // runs a frame so that the release is handled before the next case.
        input.Run("keyup 42 16; keyup 30 65; keyup 57 32; frame");
    }
}

TEST_F(CInputBehavioursTest, TheShortcutShowsItsButtonPressedUntilItCompletes)
{
    // The state turns to 1 in the frame that sees the key, stays so in a frame without input, and
    // returns to 0 in the frame that sees the release.
    m_input.Run("key 30 65; frame");
    EXPECT_EQ(Item(2, 5)->m_state, 1);
    m_input.Run("frame");
    EXPECT_EQ(Item(2, 5)->m_state, 1);
    m_input.Run("keyup 30 65; frame");
    EXPECT_EQ(Item(2, 5)->m_state, 0);
}

TEST_F(CInputBehavioursTest, AFocusWindowKeepsTheFocusAgainstClicksElsewhere)
{
    // Without layers the window cannot be focused by the draw stack; it is given the focus
    // as FocusWindow gives it.
    SetMenuAttribute(4, 0, 0, 1);
    SGuiSysContext& context = GuiSysContext();
    const int16_t stack = whichloc(GUISYS_FIELD_MENU_ID, 4, 1);
    // The focus is held twice, as a flag on the draw stack's entry and as places in the context.
    // The two must agree, so both are set from the same stack position.
    context.m_drawStack[stack].m_focused = 1;
    context.m_focusStackIndex = stack;
    context.m_focusMenuId = 4;
    context.m_focusMenuIndex = context.m_drawStack[stack].m_menuIndex;
    // The pointer is inside button 5's picture, which spans x 120 to 170 and y 120 to 140, so the
    // empty log shows that the click did not reach the button.
    m_input.Run("move 130 125; frame; down L; frame; up L; frame");
    EXPECT_EQ(GuiSysContext().m_focusMenuId, 4);
    EXPECT_TRUE(m_input.m_log.empty());
}

TEST_F(CInputBehavioursTest, TheRolloverFollowsOnlyPointerMoves)
{
    Item(2, 5)->m_rolloverColor = 0x0000FF;
    Item(2, 5)->m_textColor = 0x111111;
    m_input.Run("move 130 125; frame");
    EXPECT_EQ(Item(2, 5)->m_textColor, 0x0000FFu);
    // The button moves away from the pointer, which stays.
    for (int16_t state = 0; state < 3; ++state)
        m_menus.m_pictures.SetX(int16_t(10 + state), 0, 300);
    // The picture now starts at x = 300 and the pointer is still at 130. Frames alone do not look
    // again at what is under the pointer, so the rollover colour stays until the move by one pixel
    // below.
    m_input.Run("frames 3");
    EXPECT_EQ(Item(2, 5)->m_textColor, 0x0000FFu);
    m_input.Run("move 131 125; frame");
    EXPECT_EQ(Item(2, 5)->m_textColor, 0x111111u);
}

// Menu 4 owns the drop-down: line 1 shows the choice, opener 2 opens list menu 5, whose four
// lines show its rows and whose last item names menu 4.
class CDropDownTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_menus.m_pictures.Add(0, 0, {0, 0, 800, 600});
        m_menus.m_pictures.Add(1, 0, {300, 400, 200, 20});
        m_menus.m_pictures.Add(2, 0, {300, 400, 150, 20});
        for (int16_t state = 0; state < 3; ++state)
            m_menus.m_pictures.Add(3 + state, 0, {450, 400, 20, 20});
        m_menus.m_pictures.Add(6, 0, {300, 420, 150, 100});
        for (int16_t line = 0; line < 4; ++line)
            m_menus.m_pictures.Add(7 + line, 0, {300, int16_t(420 + 20 * line), 150, 20});
        m_menus.AddMenu(1, 0, 0);
        m_menus.AddMenu(4, 1, 1, 1);
        m_menus.AddItem(1, 41, -1, 2);
        m_menus.AddItem(2, 200, 3, 5);
        m_menus.AddMenu(5, 1, 6, 2, 0);
        // A line's state holds the number of the row it shows, so the lines start on rows 1 to 4.
        for (int16_t line = 1; line <= 4; ++line)
            m_menus.AddItem(line, 205, -1, int16_t(6 + line))->m_state = line;
        // This item ties the list to its owner: its state is the owner's menu id, 4. It is
        // disabled and has no picture.
        SMenuItem* owner = m_menus.AddItem(5, 70, -1, -1);
        owner->m_state = 4;
        owner->m_enabled = 0;
        m_menus.Build();
        AddRows(5, {"one", "two", "three", "four"});
    }

    // The two zeros ask for the menu's own visible flag, not for a value of one of its items.
    bool ListShown()
    {
        int16_t visible = 0;
        GetMenuAttribute(5, 0, 0, &visible);
        return visible != 0;
    }

    CMenuBuilder m_menus;
    CDrawRecorder m_recorder;
    CMenuInputHarness m_input;
};

TEST_F(CDropDownTest, OpensAndPicksARowThatTheOwnerShows)
{
    m_input.Run("move 460 410; frame; down L; frame; up L; frame");
    ASSERT_TRUE(ListShown());
    m_input.Run("move 350 470; frame; down L; frame; up L; frame");
    EXPECT_FALSE(ListShown());
    int16_t chosen = 0;
    // Attribute 40 of the owner's line gives the number of the chosen row, here 3.
    GetMenuAttribute(4, 1, 40, &chosen);
    EXPECT_EQ(chosen, 3);
    char shown[64] = {};
    // The rows were added to menu 5, yet the text is looked up among menu 4's rows: after the pick
    // the owner's line must find the chosen text under its own menu.
    GetListRowText(4, Item(4, 1)->m_state, shown, sizeof shown);
    EXPECT_STREQ(shown, "three");
}

TEST_F(CDropDownTest, AClickOnTheListKeepsItAndAClickOnEmptyScreenClosesIt)
{
    // The opener's picture spans x 450 to 470 and y 400 to 420. Press and release come in separate
    // frames so that both are seen as changes.
    m_input.Run("move 460 410; frame; down L; frame; up L; frame");
    ASSERT_TRUE(ListShown());
    // Over the list's panel, between its lines' pictures: the list stays.
    m_input.Run("move 302 510; frame; down L; frame; up L; frame");
    EXPECT_TRUE(ListShown());
    // This point is outside the list, its opener and the owner's panel; of the pictures here, just
    // the full-screen one lies under it.
    m_input.Run("move 700 50; frame; down L; frame; up L; frame");
    EXPECT_FALSE(ListShown());
}

TEST_F(CDropDownTest, ASecondToggleClosesTheListAtPriorityTwo)
{
    ASSERT_EQ(ToggleDropDown(4, 2), 1);
    ASSERT_TRUE(ListShown());
    // The toggle must close the list even when its first line has state 0 and so shows no row.
    Item(5, 1)->m_state = 0;
    ASSERT_EQ(ToggleDropDown(4, 2), 1);
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(GuiSysContext().m_drawStack[whichloc(GUISYS_FIELD_MENU_ID, 5, 1)].m_priority, 2);
}

// The items cover the choices SelectOption makes: kinds 110 and 120 are cleared alike, the
// disabled option 3 keeps its state, and item 5, of kind 3, is no option. It is left alone when 4
// is selected, and selecting it returns 0.
TEST(ItemBehavioursTest, SelectingAnOptionClearsTheEnabledOthersOnly)
{
    CMenuBuilder menus;
    menus.m_pictures.Add(0, 0, {0, 0, 800, 600});
    menus.AddMenu(1, 0, 0);
    menus.AddMenu(2, 1, -1, 1);
    menus.AddItem(1, 110, -1, -1)->m_state = 1;
    menus.AddItem(2, 120, -1, -1)->m_state = 1;
    SMenuItem* disabled = menus.AddItem(3, 110, -1, -1);
    disabled->m_state = 1;
    disabled->m_enabled = 0;
    menus.AddItem(4, 110, -1, -1);
    menus.AddItem(5, 3, -1, -1)->m_state = 1;
    menus.Build();
    EXPECT_EQ(SelectOption(2, 4), 1u);
    EXPECT_EQ(Item(2, 1)->m_state, 0);
    EXPECT_EQ(Item(2, 2)->m_state, 0);
    EXPECT_EQ(Item(2, 3)->m_state, 1);
    EXPECT_EQ(Item(2, 4)->m_state, 1);
    EXPECT_EQ(Item(2, 5)->m_state, 1);
    EXPECT_EQ(SelectOption(2, 5), 0u);
}

TEST(ItemBehavioursTest, ABlinkingItemChangesColourEveryPeriodOfTicks)
{
    CMenuBuilder menus;
    menus.m_pictures.Add(0, 0, {0, 0, 800, 600});
    menus.AddMenu(1, 0, 0);
    menus.AddMenu(2, 1, -1, 1);
    SMenuItem* item = menus.AddItem(1, 3, -1, -1);
    item->m_blink = 1;
    item->m_blinkPeriod = 4;
    item->m_blinkColor = 0x0000FF;
    item->m_textColor = item->m_textColor2 = 0x00FF00;
    menus.Build();
    CDrawRecorder recorder;
    CMenuInputHarness input;
    std::vector<int32_t> changes;
    uint32_t colour = item->m_textColor;
    // Runs after each frame and notes the frame's number when the colour differs from the one seen
    // before. The starting colour is read ahead of the first frame, so the first change counts
    // too.
    input.m_afterFrame = [&]
    {
        if (item->m_textColor != colour)
            changes.push_back(input.m_frames);
        colour = item->m_textColor;
    };
    // Fourteen frames are just enough for four changes: 2, then 2 + 4, 2 + 8 and 2 + 12.
    input.Run("frames 14");
    // Frame 1 passes no tick; the first tick changes it, then every fourth.
    EXPECT_EQ(changes, (std::vector<int32_t>{2, 6, 10, 14}));
}

// The search starts from the context's edit field and goes on through the menus. With no field
// being edited it finds item 1 of menu 2. From there it skips the disabled item 2 and reaches item
// 7 of menu 3, and from that one it wraps round.
TEST(ItemBehavioursTest, TheNextTextFieldWrapsToTheFirst)
{
    CMenuBuilder menus;
    menus.m_pictures.Add(0, 0, {0, 0, 800, 600});
    menus.AddMenu(1, 0, 0);
    menus.AddMenu(2, 1, -1, 1);
    menus.AddItem(1, 100, -1, -1);
    menus.AddItem(2, 100, -1, -1)->m_enabled = 0;
    menus.AddMenu(3, 1, -1, 2);
    menus.AddItem(7, 100, -1, -1);
    menus.Build();
    uint16_t menuId = 0;
    uint16_t itemId = 0;
    ASSERT_EQ(FindNextTextField(&menuId, &itemId), 1);
    // Folds menu and item into one number so that one comparison covers both: 2 * 100 + 1 = 201.
    EXPECT_EQ(menuId * 100 + itemId, 201);
    SGuiSysItemPlace& field = GuiSysContext().m_editField;
    FindMenuItem(2, 1, &field.m_menuIndex, &field.m_itemIndex, &field.m_stackIndex, &field.m_type);
    // FindMenuItem's last output lands in m_type, so the type is written again afterwards, as 100,
    // the kind these text fields were added with.
    field.m_type = 100;
    ASSERT_EQ(FindNextTextField(&menuId, &itemId), 1);
    EXPECT_EQ(menuId * 100 + itemId, 307);
    FindMenuItem(3, 7, &field.m_menuIndex, &field.m_itemIndex, &field.m_stackIndex, &field.m_type);
    field.m_type = 100;
    ASSERT_EQ(FindNextTextField(&menuId, &itemId), 1);
    EXPECT_EQ(menuId * 100 + itemId, 201);
}

// Points are numbered from 1, and 0 gives the first one too. From (0,0) to (4,2) the longer axis
// has four steps and so five points: number 3 is two steps along, x = 2 and y = 2 * 2 / 4 = 1.
// Number 5 is the end and number 6 returns 0. The last two cases run backwards, along y and along
// x.
TEST(ItemBehavioursTest, LinePointsStepAlongTheLongerAxis)
{
    struct SCase
    {
        uint16_t x0, y0, x1, y1;
        int16_t n;
        int16_t result;
        uint16_t x, y;
    };
    const SCase cases[] = {
        {0, 0, 4, 2, 3, 1, 2, 1}, {0, 0, 4, 2, 6, 0, 0, 0}, {0, 0, 4, 2, 1, 1, 0, 0},
        {0, 0, 4, 2, 0, 1, 0, 0}, {0, 0, 4, 2, 5, 1, 4, 2}, {10, 10, 10, 2, 3, 1, 10, 8},
        {8, 0, 0, 0, 9, 1, 0, 0},
    };
    for (const SCase& each : cases)
    {
        uint16_t x = 0;
        uint16_t y = 0;
        EXPECT_EQ(LinePoint(each.x0, each.y0, each.x1, each.y1, &x, &y, each.n), each.result)
            << each.n;
        // The coordinates are compared just where a point was found; a case that returns 0 makes
        // no claim about them.
        if (each.result)
        {
            EXPECT_EQ(x * 1000 + y, each.x * 1000 + each.y) << each.n;
        }
    }
}

} // namespace
