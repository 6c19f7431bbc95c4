// The menus' frame driven by scripted input: activations, presses, scroll auto-repeat, focus,
// rollover, shortcuts and drop-downs, on menus built in memory with rectangle pictures.

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysListScrolling.h"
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
    // Sends scripted frames through ProcessMenus and compares the activation log, the items'
    // m_state and the list attributes with fixed expectations. The fixtures declare their menus
    // before the input harness, because the builder rebuilds the context that the harness then
    // hooks into. CProcessMenusTest covers buttons and sliders, CListScrollTest a list box with
    // its arrows, partly by calling the scroll functions directly, and the last test sends random
    // input to random items without checking any result. Positions in the fixed scripts are chosen
    // to fit the picture rectangles, so the two have to change together.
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

    // The answer of FindMenuItem is not looked at, so both ids must exist.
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
    // Button 5 covers x 120 to 169 and button 6 x 200 to 249, both at y 120 to 139. Frame 1 sees
    // the pointer arrive, frame 2 the press and frame 3 the release, hence the 3 in the log. Where
    // a move stands right before "up L", frame 3 finds the button released at the new place, over
    // button 6 or over no item, and nothing is activated.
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
        // A new harness for each case starts the frame count at 0 and carries no held button over,
        // while the menus stay the same.
        CMenuInputHarness input;
        input.Run(each.script);
        EXPECT_EQ(input.m_log, each.log) << each.script;
    }
}

// A slider's knob takes the pointer's place along its track, 0 to 100 over the track less
// the knob, across a track that lies and down one that stands.
TEST_F(CProcessMenusTest, ASliderTakesThePointersPlaceAlongItsTrack)
{
    // The second slider's track stands upright, 10 wide and 100 high. Build runs again so that the
    // draw stack takes the new item in.
    m_menus.m_pictures.Add(32, 0, {400, 150, 10, 100});
    m_menus.AddItem(8, 230, 31, 32);
    m_menus.Build();
    struct SCase
    {
        int16_t slider;
        int32_t x;
        int32_t y;
        int16_t value;
    };
    // The value is the distance from the track's start, times 100, over 90, which is the track's
    // 100 pixels less the knob's 10. For slider 7, x 138 is 18 in and gives 20, x 165 is 45 in and
    // gives 50, and x 60 and 300 stop at the ends. Slider 8 counts the same way down from y 150,
    // so y 168 gives 20 even with the pointer off the track at x 300.
    const SCase cases[] = {
        {7, 120, 205, 0},  {7, 165, 205, 50},  {7, 210, 205, 100}, {7, 300, 150, 100},
        {7, 60, 205, 0},   {7, 138, 290, 20},  {8, 405, 150, 0},   {8, 405, 195, 50},
        {8, 300, 168, 20}, {8, 405, 600, 100},
    };
    for (const SCase& c : cases)
    {
        const SMenuItem* slider = Item(2, c.slider);
        CMenuInputHarness input;
        // The press has to land on the track before the drag, so these points lie just inside its
        // near end.
        const int32_t onTrack = c.slider == 7 ? 125 : 405;
        const int32_t onTrackY = c.slider == 7 ? 205 : 155;
        input.Run("move " + std::to_string(onTrack) + " " + std::to_string(onTrackY) +
                  "; frame; down L; frame; move " + std::to_string(c.x) + " " +
                  std::to_string(c.y) + "; frame; up L; frame");
        EXPECT_EQ(slider->m_state, c.value) << c.slider << " at " << c.x << "," << c.y;
    }
}

TEST_F(CProcessMenusTest, BothButtonsReturnNothingAndLeaveTheButtonUp)
{
    m_input.Run("move 130 125; frame; down L; frame");
    EXPECT_EQ(Item(2, 5)->m_state, 1);
    // The second button joins the held one before the next frame, and that frame must drop the
    // press: no ids are set, and the item's state goes from 1 back to 0.
    m_input.Run("down R");
    m_input.Frame();
    EXPECT_EQ(m_input.m_lastResult, 0);
    EXPECT_EQ(m_input.m_menuId, 0);
    EXPECT_EQ(m_input.m_itemId, 0);
    EXPECT_EQ(Item(2, 5)->m_state, 0);
}

} // namespace

namespace
{

// A list box: menu 3 with lines 1-4 (type 41), up arrow 5 and down arrow 6 (delay, ramp and
// count all 5, serving 4 lines) and 10 rows.
class CListScrollTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_menus.m_pictures.Add(0, 0, {0, 0, 800, 600});
        m_menus.m_pictures.Add(1, 0, {500, 50, 260, 300});
        m_menus.m_pictures.Add(2, 0, {520, 110, 180, 30});
        for (int16_t state = 0; state < 3; ++state)
        {
            m_menus.m_pictures.Add(10 + state, 0, {710, 110, 30, 30});
            m_menus.m_pictures.Add(20 + state, 0, {710, 200, 30, 30});
        }
        m_menus.AddMenu(1, 0, 0);
        m_menus.AddMenu(3, 1, 1, 1);
        // Line n starts with state n, and the list opens with rows 1 to 4 showing.
        for (int16_t line = 1; line <= 4; ++line)
            m_menus.AddItem(line, 41, -1, 2)->m_state = line;
        for (int16_t arrow = 0; arrow < 2; ++arrow)
        {
            SMenuItem* item =
                m_menus.AddItem(int16_t(5 + arrow), arrow ? 405 : 400, int16_t(arrow ? 20 : 10));
            item->m_repeatCount = item->m_repeatRamp = item->m_repeatDelay = 5;
            item->m_visibleLines = 4;
        }
        m_menus.Build();
        for (int32_t n = 1; n <= 10; ++n)
        {
            MenuListRow row;
            InitListRow(&row);
            row.m_owner = 3;
            std::snprintf(row.m_rowText, sizeof row.m_rowText, "row %d", n);
            AddListRow(&row);
        }
    }

    // Attribute 8 of a line is the number of the row it shows, counted from 1.
    int16_t FirstShown()
    {
        int16_t value = 0;
        GetMenuAttribute(3, 1, 8, &value);
        return value;
    }

    CMenuBuilder m_menus;
    CDrawRecorder m_recorder;
    CMenuInputHarness m_input;
};

TEST_F(CListScrollTest, HeldDownArrowRepeatsOnTheRampThenEveryTick)
{
    // This makes forty rows in all, so the scrolls below stay far from the end of the list.
    for (int16_t n = 11; n <= 40; ++n)
    {
        MenuListRow row;
        InitListRow(&row);
        row.m_owner = 3;
        AddListRow(&row);
    }
    std::vector<int32_t> scrolledOn;
    int16_t shown = FirstShown();
    // The callback holds references to the locals above, so no frame may run once this test's body
    // has ended.
    m_input.m_afterFrame = [&]
    {
        if (FirstShown() != shown)
            scrolledOn.push_back(m_input.m_frames);
        shown = FirstShown();
    };
    // The press comes in frame 1, whose clock has not yet passed a tick; every later frame
    // is one tick on.
    m_input.Run("move 720 210; down L; frames 25");
    // Pressed in frame 1, the arrow first scrolls 6 frames later, then after 6, 5 and 4 more; from
    // frame 22 on every frame scrolls.
    EXPECT_EQ(scrolledOn, (std::vector<int32_t>{7, 13, 18, 22, 23, 24, 25}));
    const int16_t before = FirstShown();
    // Seven scrolls have brought row 8 to the top, and the release adds one more, to row 9. It
    // must also leave the count and the ramp at the 5 they started with, ready for the next press.
    m_input.Run("up L; frame");
    EXPECT_EQ(FirstShown(), before + 1);
    const SMenuItem* arrow = GuiSysContext().m_menuTable[1]->m_items[5];
    EXPECT_EQ(arrow->m_repeatCount, 5);
    EXPECT_EQ(arrow->m_repeatRamp, 5);
}

TEST_F(CListScrollTest, ScrollsAnswerWhetherTheyMovedAndStopAtEitherEnd)
{
    const auto shown = []
    {
        std::vector<int16_t> rows;
        for (int16_t line = 1; line <= 4; ++line)
        {
            int16_t row = 0;
            GetMenuAttribute(3, line, 8, &row);
            rows.push_back(row);
        }
        return rows;
    };
    EXPECT_EQ(ScrollListLines(1, 3, 4), GUISYS_SCROLL_AT_TOP);
    // Ten rows with four showing leave room for exactly six scrolls. The first argument picks the
    // way: 1 toward the top, 0 toward the end.
    for (int32_t step = 0; step < 6; ++step)
        EXPECT_EQ(ScrollListLines(0, 3, 4), GUISYS_SCROLL_BOTH) << step;
    EXPECT_EQ(shown(), (std::vector<int16_t>{7, 8, 9, 10}));
    EXPECT_EQ(ScrollListLines(0, 3, 4), GUISYS_SCROLL_AT_END) << "the last row already shows";
    EXPECT_EQ(shown(), (std::vector<int16_t>{7, 8, 9, 10}));
    EXPECT_EQ(ScrollListLines(1, 3, 4), GUISYS_SCROLL_BOTH);
    EXPECT_EQ(shown(), (std::vector<int16_t>{6, 7, 8, 9}));
    EXPECT_EQ(ScrollListLines(0, 3, 10), GUISYS_SCROLL_NONE) << "every row fits";
}

TEST_F(CListScrollTest, TheArrowsThatCanScrollAreEnabledAndTheOthersNot)
{
    const auto enabled = [](int16_t arrow)
    {
        int16_t value = 0;
        GetMenuAttribute(3, arrow, 0, &value);
        return value != 0;
    };
    struct SCase
    {
        const char* name;
        int16_t scrolls;
        int16_t visible;
        int16_t towardTop;
        int16_t towardEnd;
        int16_t arrows;
        bool up;
        bool down;
    };
    // Each case scrolls on from where the one before left the list.
    const SCase cases[] = {
        {"at the top", 0, 4, GUISYS_SCROLL_AT_TOP, GUISYS_SCROLL_BOTH, GUISYS_SCROLL_AT_TOP, false,
         true},
        {"in the middle", 3, 4, GUISYS_SCROLL_BOTH, GUISYS_SCROLL_BOTH, GUISYS_SCROLL_BOTH, true,
         true},
        {"at the end", 3, 4, GUISYS_SCROLL_BOTH, GUISYS_SCROLL_AT_END, GUISYS_SCROLL_AT_END, true,
         false},
        {"every row fits", 0, 10, GUISYS_SCROLL_NONE, GUISYS_SCROLL_NONE, GUISYS_SCROLL_NONE, false,
         false},
    };
    // After 0, 3 and 6 scrolls in all, the top row is 1, 4 and 7. The last case leaves it at 7 but
    // asks about 10 visible lines, as many as there are rows, so neither arrow is enabled.
    for (const SCase& c : cases)
    {
        for (int16_t n = 0; n < c.scrolls; ++n)
            ScrollListLines(0, 3, 4);
        EXPECT_EQ(GetListScrollState(1, 3, c.visible), c.towardTop) << c.name;
        EXPECT_EQ(GetListScrollState(0, 3, c.visible), c.towardEnd) << c.name;
        EXPECT_EQ(UpdateScrollArrows(3, c.visible, 5, 6), c.arrows) << c.name;
        EXPECT_EQ(enabled(5), c.up) << c.name;
        EXPECT_EQ(enabled(6), c.down) << c.name;
    }
}

TEST_F(CListScrollTest, ShortClickScrollsOnceAtTheRelease)
{
    // The release comes in frame 3, before the first repeat that a held arrow makes in frame 7, so
    // the one scroll is the release's own. The ten frames after it show that nothing goes on
    // repeating.
    m_input.Run("move 720 210; down L; frame; frame; up L; frame; frames 10");
    EXPECT_EQ(FirstShown(), 2);
    EXPECT_EQ(m_input.m_log, Strings{"3 activate 3 6"});
}

} // namespace

namespace
{

// Menus whose items take any type and any field a menu file could give, driven by a random
// stream of pointer moves, presses, releases and keys: nothing may crash or reach outside
// its tables (the sanitizers watch).
TEST(ProcessMenusRobustness, AnyInputOverAnyItemsStaysInBounds)
{
    const int16_t types[] = {3,   20,  30,  31,  32,  33,  34,  35,  40,  41,  45,   50,  55,
                             60,  61,  70,  80,  90,  91,  92,  100, 110, 120, 200,  205, 220,
                             221, 222, 223, 224, 225, 226, 227, 228, 230, 231, 232,  233, 234,
                             240, 250, 260, 300, 305, 400, 405, 500, 510, -7,  32767};
    uint32_t seed = 12345;
    // Steps a linear congruential generator whose unsigned 32-bit product is meant to wrap. The
    // lowest bits of such a generator repeat quickly, so the shift drops eight of them. The range
    // must not be 0.
    const auto next = [&seed](uint32_t range)
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int32_t round = 0; round < 6; ++round)
    {
        CMenuBuilder menus;
        for (int16_t graphic = 0; graphic < 40; ++graphic)
            menus.m_pictures.Add(graphic, 0,
                                 {int16_t(next(700)), int16_t(next(500)), int16_t(next(200)),
                                  int16_t(next(200)), next(2) == 0});
        menus.AddMenu(1, 0, 0);
        for (int16_t menu = 2; menu < 6; ++menu)
        {
            SMenuHeader* header =
                menus.AddMenu(menu, int16_t(next(2) ? 1 : next(10)), int16_t(next(44) - 2),
                              uint8_t(next(4)), uint8_t(next(4) != 0));
            // A menu gets a position on both axes or on neither, with -1 for none.
            header->m_x = int16_t(next(3) == 0 ? next(300) : -1);
            header->m_y = header->m_x == -1 ? -1 : int16_t(next(300));
            for (int16_t id = 1; id < 12; ++id)
            {
                // Graphics run from -3 to 42 while only 0 to 39 were added, so an item may name a
                // picture that does not exist.
                SMenuItem* item = menus.AddItem(id, types[next(std::size(types))],
                                                int16_t(next(46) - 3), int16_t(next(46) - 3));
                item->m_state = int16_t(next(12) - 2);
                item->m_enabled = int16_t(next(4) != 0);
                item->m_font = int16_t(next(12));
                item->m_shortcut = int16_t(next(300));
                item->m_repeatCount = item->m_repeatRamp = item->m_repeatDelay = int16_t(next(7));
                item->m_visibleLines = int16_t(next(6) - 1);
                item->m_overlayGraphic[next(14)] = int16_t(next(50) - 5);
                item->m_attr39 = int16_t(next(300) - 100);
                item->m_itemColor = next(2);
                item->m_blink = int16_t(next(2));
                item->m_blinkPeriod = int16_t(next(5));
                item->m_text = next(2) ? "" : "a text";
            }
        }
        menus.Build();
        // The menus are 1 to 5, so the rows of owner 6 belong to no menu.
        for (int16_t owner = 1; owner < 7; ++owner)
            for (uint32_t n = next(8); n > 0; --n)
            {
                MenuListRow row;
                InitListRow(&row);
                row.m_owner = owner;
                row.m_rowGraphic = int16_t(next(50) - 5);
                row.m_rowFont = uint8_t(next(256));
                row.m_cellGraphic[next(14)] = int16_t(next(50) - 5);
                // Every byte is random, so the text may hold no closing null.
                for (char& c : row.m_rowText)
                    c = char(next(256));
                AddListRow(&row);
            }
        CDrawRecorder recorder;
        CMenuInputHarness input;
        std::string script;
        for (int32_t event = 0; event < 400; ++event)
        {
            // Two draws in eight move the pointer and two run a frame. Presses and releases are
            // drawn apart, so a release without a press or two presses in a row can come up.
            switch (next(8))
            {
            case 0:
            case 1:
                // The ranges reach past the 800 by 600 screen, so the pointer can leave it.
                script += "move " + std::to_string(next(820)) + " " + std::to_string(next(620));
                break;
            case 2:
                script += next(2) ? "down L" : "down R";
                break;
            case 3:
                script += next(2) ? "up L" : "up R";
                break;
            case 4:
                script += "key " + std::to_string(next(90)) + " " + std::to_string(next(256));
                break;
            case 5:
                script += "keyup " + std::to_string(next(90)) + " " + std::to_string(next(256));
                break;
            default:
                script += "frame " + std::to_string(next(60));
                break;
            }
            script += ";";
            if (next(20) == 0)
                input.m_menuId = input.m_itemId = int16_t(next(3) == 0 ? -999 : next(8));
        }
        input.Run(script);
    }
}

} // namespace
