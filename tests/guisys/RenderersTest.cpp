// Where the renderers put pictures and texts, told by a recorder: centring, pressed texts,
// labels, a moved menu, hidden and disabled looks, sliders and fill bars.

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysItemRendering.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysProcessMenus.h"

#include "tests/guisys/DrawRecorder.h"
#include "tests/guisys/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;

// A background and menu 2 on a panel at 100, 100; pictures are added by the tests.
class CRenderersTest : public testing::Test
{
protected:
    // Graphics 0 and 1 belong to the background and the panel, and Draw() drops their lines. A
    // test must give its own pictures other numbers, or its expected lines would never show up.
    CRenderersTest()
    {
        m_menus.m_pictures.Add(0, 0, {0, 0, 800, 600});
        m_menus.m_pictures.Add(1, 0, {100, 100, 400, 300});
        m_menus.AddMenu(1, 0, 0);
        m_header = m_menus.AddMenu(2, 1, 1, 1);
    }

    // AddItem takes no coordinates, so the place given here is where a picture that stands by
    // itself is drawn. A picture that gets centred on another, such as an icon on its frame, can
    // be given 0, 0 because its own place then plays no part.
    void Picture(int16_t graphic, int16_t x, int16_t y, int16_t width, int16_t height)
    {
        m_menus.m_pictures.Add(graphic, 0, {x, y, width, height});
    }

    // What one frame of drawing records for the items of menu 2.
    Strings Draw()
    {
        // Throws away what was recorded before this frame, so that the lines returned come from
        // the one DrawAllMenus call below. Tests rely on this when they expect an empty list from
        // a second Draw().
        m_recorder.Take();
        int16_t anyDrawn = 0;
        int16_t animate = 0;
        DrawAllMenus(&anyDrawn, &animate);
        Strings lines;
        // The space after the number matters: "graphic 1 " matches the panel alone, whereas
        // "graphic 1" would also drop graphics 10 to 19, which the tests use for their items.
        for (const std::string& line : m_recorder.Take())
            if (line.rfind("graphic 0 ", 0) != 0 && line.rfind("graphic 1 ", 0) != 0)
                lines.push_back(line);
        return lines;
    }

    CMenuBuilder m_menus;
    SMenuHeader* m_header = nullptr;
    // Declared after m_menus, so it is constructed after the builder and destroyed before it.
    CDrawRecorder m_recorder;
};

// Each half size is cut to a whole number before subtracting: for a frame of 25 and an icon of 10,
// 25/2 = 12 less 10/2 = 5 gives an offset of 7, hence 207. The second icon is 40 high, which would
// give 12 - 20 = -8, but an icon larger than its frame starts at the frame's corner, so it stays
// at 200.
TEST_F(CRenderersTest, AFramedIconIsCentredByHalvesTruncatedApart)
{
    Picture(10, 200, 200, 25, 25);
    Picture(11, 0, 0, 10, 10);
    Picture(12, 0, 0, 25, 40);
    // The arguments are item id, type, graphic and second graphic. For this type the second
    // graphic is the frame, and it is drawn before the icon.
    m_menus.AddItem(1, 31, 11, 10);
    m_menus.AddItem(2, 31, 12, 10);
    m_menus.Build();
    EXPECT_EQ(Draw(), (Strings{"graphic 10 area 0 at 200,200", "graphic 11 area 0 at 207,207",
                               "graphic 10 area 0 at 200,200", "graphic 12 area 0 at 200,200"}));
}

// Graphics 10, 11 and 12 are the normal, pressed and disabled pictures, reached by adding to the
// item's first graphic. The 8 by 8 overlay is centred on the button: 120 + 40 - 4 = 156 and 130 +
// 10 - 4 = 136. When pressed, just the left and top of the text rectangle go up by one, right and
// bottom stay at 200 and 150, and the overlay in slot 0 is not drawn.
TEST_F(CRenderersTest, APressedTextButtonShowsItsSecondPictureAndTextOnePixelOn)
{
    for (int16_t state = 0; state < 3; ++state)
        Picture(int16_t(10 + state), 120, 130, 80, 20);
    Picture(13, 0, 0, 8, 8);
    SMenuItem* button = m_menus.AddItem(1, 50, 10);
    button->m_text = "Go";
    button->m_font = 2;
    button->m_textColor = 0x123456;
    button->m_overlayGraphic[0] = 13;
    m_menus.Build();
    EXPECT_EQ(Draw(), (Strings{"graphic 10 area 0 at 120,130",
                               "text \"Go\" font 2 in 120,130,200,150 align 1 colour 0x123456",
                               "graphic 13 area 0 at 156,136"}));
    button->m_state = 1;
    // Writing m_state directly does not ask for a redraw. An item already drawn is passed over in
    // the next frame, so the mark has to be cleared by hand.
    button->m_drawn = 0;
    EXPECT_EQ(Draw(), (Strings{"graphic 11 area 0 at 120,130",
                               "text \"Go\" font 2 in 121,131,200,150 align 1 colour 0x123456"}));
}

// The label's rectangle is the frame's moved right by 24 with its width kept: 150 to 170 becomes
// 174 to 194. The inner picture is centred in height only, 150 + 10 - 6 = 154, and keeps the
// frame's left edge at 150.
TEST_F(CRenderersTest, CheckBoxLabelsLieTwentyFourPixelsRightAlignedLeftByDefault)
{
    Picture(20, 150, 150, 20, 20);
    Picture(21, 150, 150, 12, 12);
    Picture(22, 150, 150, 20, 20);
    SMenuItem* box = m_menus.AddItem(1, 90, 21, 20);
    box->m_text = "Sound";
    box->m_font = 1;
    box->m_textColor = 0;
    // With no graphic (-1) and font 10, this box is expected to draw its frame alone: neither an
    // inner picture nor the text "Music" appears.
    SMenuItem* cleared = m_menus.AddItem(2, 90, -1, 20);
    cleared->m_text = "Music";
    cleared->m_font = 10;
    m_menus.Build();
    EXPECT_EQ(Draw(), (Strings{"graphic 20 area 0 at 150,150",
                               "text \"Sound\" font 1 in 174,150,194,170 align 0 colour 0x0",
                               "graphic 21 area 0 at 150,154", "graphic 20 area 0 at 150,150"}));
}

// The icon is centred on its frame at 300 + 15 - 5 = 310 and 200 + 15 - 5 = 210. Moving the menu
// by 15, -7 has to shift the button, the frame and the centred icon by the same amount, which
// brings the icon to 325, 203.
TEST_F(CRenderersTest, AMovedMenuMovesEveryPictureWithIt)
{
    for (int16_t state = 0; state < 3; ++state)
        Picture(int16_t(10 + state), 120, 130, 80, 20);
    Picture(20, 300, 200, 30, 30);
    Picture(21, 0, 0, 10, 10);
    m_menus.AddItem(1, 3, 10);
    m_menus.AddItem(2, 30, 21, 20);
    m_menus.Build();
    const Strings still = Draw();
    // The entry holds the menu's absolute place, not an offset, so the new values are built from
    // the panel's own 100, 100.
    SDrawStackEntry& entry = GuiSysContext().m_drawStack[whichloc(GUISYS_FIELD_MENU_ID, 2, 1)];
    entry.m_x = 100 + 15;
    entry.m_y = 100 - 7;
    // Both items were drawn in the frame above and would be skipped; the refresh makes them draw
    // again at the new place.
    RefreshMenu(2, GUISYS_REFRESH_EVERY_ITEM);
    EXPECT_EQ(still, (Strings{"graphic 10 area 0 at 120,130", "graphic 20 area 0 at 300,200",
                              "graphic 21 area 0 at 310,210"}));
    EXPECT_EQ(Draw(), (Strings{"graphic 10 area 0 at 135,123", "graphic 20 area 0 at 315,193",
                               "graphic 21 area 0 at 325,203"}));
}

// A screen that closes up a column of buttons places each by its override: the frame, the
// icon centred on it, the text and the overlays all go there.
TEST_F(CRenderersTest, AFramedButtonPlacedElsewhereTakesItsTextAndOverlaysAlong)
{
    for (int16_t state = 0; state < 3; ++state)
        Picture(int16_t(20 + state), 300, 200, 80, 30);
    Picture(10, 0, 0, 80, 30);
    Picture(13, 0, 0, 8, 8);
    SMenuItem* button = m_menus.AddItem(1, 61, 10, 20);
    button->m_text = "Quit";
    button->m_font = 2;
    button->m_textColor = 0x123456;
    button->m_overlayGraphic[0] = 13;
    m_menus.Build();
    // Attributes 42 and 43 override the item's x and y. Only y differs from the frame picture's
    // own 300, 200, so all lines are expected 60 pixels higher. The overlay follows from the new
    // corner: 300 + 40 - 4 = 336 and 140 + 15 - 4 = 151.
    ASSERT_EQ(SetMenuAttribute(2, 1, 42, 300), 1);
    ASSERT_EQ(SetMenuAttribute(2, 1, 43, 140), 1);
    EXPECT_EQ(Draw(), (Strings{"graphic 20 area 0 at 300,140", "graphic 10 area 0 at 300,140",
                               "text \"Quit\" font 2 in 300,140,380,170 align 1 colour 0x123456",
                               "graphic 13 area 0 at 336,151"}));
}

// Runs one disabled item per case in menus of its own, so that no drawn mark or saved state
// carries over from one type to the next.
TEST_F(CRenderersTest, DisabledLooksFollowEachKind)
{
    struct SCase
    {
        int16_t type;
        // The meaning depends on the type: for the framed types it is the number of the frame
        // picture, while for the push button a value other than 0 hides the disabled item.
        int16_t graphic2;
        Strings drawn;
    };
    const SCase cases[] = {
        // A push button shows its third picture, and nothing with a second graphic set.
        {3, 0, {"graphic 12 area 0 at 120,130"}},
        {3, 1, {}},
        // A framed icon hides; a shaded one shows its shaded frame under the icon.
        {30, 20, {}},
        {33, 20, {"graphic 21 area 0 at 300,200", "graphic 10 area 0 at 300,200"}},
        // An indicator shows its frame and its cover; one of type 223 is drawn as enabled.
        {220, 20, {"graphic 20 area 0 at 300,200", "graphic 22 area 0 at 300,200"}},
        {223, 20, {"graphic 20 area 0 at 300,200", "graphic 10 area 0 at 300,200"}},
    };
    // Icon and frame are both 30 by 30, so a centred icon lands exactly on the frame's corner. An
    // icon line at 300,200 instead of 120,130 therefore shows that the frame decided its place.
    for (int16_t state = 0; state < 3; ++state)
    {
        Picture(int16_t(10 + state), 120, 130, 30, 30);
        Picture(int16_t(20 + state), 300, 200, 30, 30);
    }
    for (const SCase& each : cases)
    {
        CMenuBuilder menus;
        // The new builder starts without the fixture's pictures, so they are copied before the
        // menus that use them are built.
        menus.m_pictures = m_menus.m_pictures;
        menus.AddMenu(1, 0, 0);
        menus.AddMenu(2, 1, 1, 1);
        // The item is disabled before Build(), so the very first frame already shows the disabled
        // look and no enabled drawing comes before it.
        menus.AddItem(1, each.type, 10, each.graphic2)->m_enabled = 0;
        menus.Build();
        CDrawRecorder recorder;
        int16_t anyDrawn = 0;
        int16_t animate = 0;
        DrawAllMenus(&anyDrawn, &animate);
        Strings drawn;
        // Draw() reads the fixture's recorder, so its filter is repeated here for the local one.
        for (const std::string& line : recorder.Take())
            if (line.rfind("graphic 0 ", 0) != 0 && line.rfind("graphic 1 ", 0) != 0)
                drawn.push_back(line);
        EXPECT_EQ(drawn, each.drawn) << each.type << " " << each.graphic2;
    }
}

// The game bar's three looks of a text button: usable, unusable, and standing by (hidden).
TEST_F(CRenderersTest, ATextButtonIsDrawnAgainInEachNewLook)
{
    for (int16_t state = 0; state < 3; ++state)
        Picture(int16_t(10 + state), 120, 130, 60, 30);
    m_menus.AddItem(1, 50, 10, 0);
    m_menus.Build();
    EXPECT_EQ(Draw(), (Strings{"graphic 10 area 0 at 120,130"}));
    struct SStep
    {
        int16_t enabled;
        int16_t graphic2;
        Strings drawn;
    };
    // The order counts, as each step starts from the look the one before left behind. The button
    // goes from usable to hidden, then by way of unusable back to usable, so it must reappear
    // after a frame in which nothing was drawn.
    const SStep steps[] = {
        {0, 0, {"graphic 12 area 0 at 120,130"}},
        {1, 0, {"graphic 10 area 0 at 120,130"}},
        {0, 1, {}},
        {0, 0, {"graphic 12 area 0 at 120,130"}},
        {1, 0, {"graphic 10 area 0 at 120,130"}},
    };
    for (const SStep& step : steps)
    {
        // Both attributes are set before the frame is drawn, so the mixed look between the two
        // calls is never recorded. Unlike a direct write to a field, these calls bring about the
        // redraw without m_drawn being touched.
        SetMenuAttribute(2, 1, 0, step.enabled);
        SetMenuAttribute(2, 1, 7, step.graphic2);
        EXPECT_EQ(Draw(), step.drawn) << step.enabled << " " << step.graphic2;
        // A second frame without a change has to be empty: a new look is drawn once and not in
        // every frame.
        EXPECT_EQ(Draw(), Strings{}) << "drawn once";
    }
}

// States are percentages here. The knob travels the track's length less its own: (100 - 20) * 50 /
// 100 = 40, so it lies at 140. At 25 a fill bar shows 80 * 25 / 100 = 20 pixels through a clip:
// the wide bar from its left, 100 to 120, the tall one from its bottom, 360 to 380.
TEST_F(CRenderersTest, SlidersAndFillBarsPlaceTheirValue)
{
    Picture(20, 300, 100, 20, 100);
    Picture(21, 0, 0, 20, 20);
    Picture(30, 100, 300, 80, 10);
    Picture(31, 100, 300, 80, 10);
    Picture(40, 400, 300, 10, 80);
    Picture(41, 400, 300, 10, 80);
    Picture(50, 100, 400, 40, 40);
    Picture(51, 0, 0, 60, 60);
    m_menus.AddItem(1, 230, 21, 20)->m_state = 50;
    m_menus.AddItem(2, 233, 31, 30)->m_state = 25;
    m_menus.AddItem(3, 233, 41, 40)->m_state = 25;
    // This type writes its state as text in the frame's rectangle, here "7", and has no fill
    // picture.
    SMenuItem* empty = m_menus.AddItem(4, 234, -1, 30);
    empty->m_state = 7;
    empty->m_font = 1;
    // A knob larger than its track stays at the start.
    m_menus.AddItem(5, 230, 51, 50)->m_state = 80;
    m_menus.Build();
    EXPECT_EQ(Draw(), (Strings{"graphic 20 area 0 at 300,100", "graphic 21 area 0 at 300,140",
                               "graphic 30 area 0 at 100,300",
                               "graphic 31 area 0 at 100,300 clip 100,300,120,310",
                               "graphic 40 area 0 at 400,300",
                               "graphic 41 area 0 at 400,300 clip 400,360,410,380",
                               "graphic 30 area 0 at 100,300",
                               "text \"7\" font 1 in 100,300,180,310 align 0 colour 0xffffffff",
                               "graphic 50 area 0 at 100,400", "graphic 51 area 0 at 100,400"}));
}

// Both rows carry the same flag, yet the two types answer differently: the line of type 41 uses
// m_textColor2 and the one of type 205 keeps m_textColor. The three colours differ so that a wrong
// choice shows in the recorded line. The text rectangle is 8 pixels narrower on each side: 120 to
// 220 becomes 128 to 212.
TEST_F(CRenderersTest, ListLinesTakeTheirRowsColour)
{
    Picture(20, 120, 120, 100, 20);
    Picture(21, 120, 140, 100, 20);
    SMenuItem* text = m_menus.AddItem(1, 41, -1, 20);
    SMenuItem* icon = m_menus.AddItem(2, 205, -1, 21);
    for (SMenuItem* line : {text, icon})
    {
        line->m_font = 1;
        line->m_textColor = 0x111111;
        line->m_textColor2 = 0x222222;
        line->m_rolloverColor = 0x333333;
    }
    // For a list line the state is the number of the row it shows, counted from 1 in the order the
    // rows are added below.
    text->m_state = 1;
    icon->m_state = 2;
    m_menus.Build();
    for (const char* word : {"one", "two"})
    {
        MenuListRow row;
        InitListRow(&row);
        // The owner is the id of the menu whose lines show the row.
        row.m_owner = 2;
        row.m_rowFlag25 = 1;
        std::snprintf(row.m_rowText, sizeof row.m_rowText, "%s", word);
        AddListRow(&row);
    }
    EXPECT_EQ(Draw(), (Strings{"graphic 20 area 0 at 120,120",
                               "text \"one\" font 1 in 128,120,212,140 align 0 colour 0x222222",
                               "graphic 21 area 0 at 120,140",
                               "text \"two\" font 1 in 128,140,212,160 align 0 colour 0x111111"}))
        << "the text keeps its margin from the line's sides";
}

// Follows three kinds through enabled, disabled and moved looks. The marker is drawn one pixel
// right and down of its picture's place, 301, 151 for 300, 150. The floating button is the one
// that records "restore" lines: it puts back what lay under it before it is drawn anew, so its
// first frame has none.
TEST_F(CRenderersTest, LabelsMarkersAndFloatingButtonsDrawWhereTheirPicturesLie)
{
    Picture(20, 150, 150, 100, 30);
    Picture(21, 160, 155, 20, 20);
    Picture(22, 300, 150, 16, 16);
    for (int16_t state = 0; state < 3; ++state)
        Picture(int16_t(30 + state), 120, 300, 60, 20);
    SMenuItem* label = m_menus.AddItem(1, 80, 21, 20);
    label->m_text = "Hi";
    label->m_font = 1;
    label->m_textColor = 0x10;
    SMenuItem* marker = m_menus.AddItem(2, 20, 22, 22);
    SMenuItem* floating = m_menus.AddItem(3, 55, 30, 0);
    m_menus.Build();
    // A label's frame and picture both lie where its picture does.
    EXPECT_EQ(Draw(), (Strings{"graphic 20 area 0 at 160,155", "graphic 21 area 0 at 160,155",
                               "text \"Hi\" font 1 in 160,155,180,175 align 1 colour 0x10",
                               "graphic 22 area 0 at 301,151", "graphic 30 area 0 at 120,300"}));

    // Disabled: the label keeps its frame and text, the marker hides and is visited again,
    // the floating button shows its third picture in its place.
    for (int16_t id = 1; id <= 3; ++id)
        SetMenuAttribute(2, id, 0, 0);
    EXPECT_EQ(Draw(), (Strings{"graphic 20 area 0 at 160,155",
                               "text \"Hi\" font 1 in 160,155,180,175 align 1 colour 0x10",
                               "restore at 120,300", "graphic 32 area 0 at 120,300"}));
    // A hidden marker keeps its mark at 0, so later frames look at it again, but as the next line
    // shows, that visit draws nothing.
    EXPECT_EQ(marker->m_drawn, 0);
    EXPECT_EQ(Draw(), Strings{});

    // The floating button moved: its old place is put back before it is drawn at the new.
    SetMenuAttribute(2, 3, 0, 1);
    // Attribute 12 changes the button's x from 120 to 200. The restore must still name 120,300,
    // the place last drawn, and not the new one.
    SetMenuAttribute(2, 3, 12, 200);
    floating->m_drawn = 0;
    EXPECT_EQ(Draw(), (Strings{"restore at 120,300", "graphic 30 area 0 at 200,300"}));
    // Disabled with a second graphic set, the button has no look to draw, so the frame records
    // just the restore at its last place.
    floating->m_graphic2 = 1;
    SetMenuAttribute(2, 3, 0, 0);
    EXPECT_EQ(Draw(), (Strings{"restore at 200,300"})) << "hidden, it leaves no trace";
}

// The strip is 40 by 10 on a frame of 40 by 40, so it lies at 200 + 20 - 5 = 215; the icon of 20
// by 20 lies at 210, 210. Pressed, the strip goes from graphic 30 to 31 while the frame stays at
// 20.
TEST_F(CRenderersTest, APressedIndicatorShowsItsStripAdvancedAndNoIcon)
{
    for (int16_t n = 0; n < 3; ++n)
    {
        Picture(int16_t(20 + n), 200, 200, 40, 40);
        Picture(int16_t(30 + n), 200, 200, 40, 10);
    }
    Picture(10, 0, 0, 20, 20);
    SMenuItem* indicator = m_menus.AddItem(1, 225, 10, 20);
    indicator->m_overlayGraphic[0] = 30;
    m_menus.Build();
    // The strip is centred on the frame, the icon too.
    EXPECT_EQ(Draw(), (Strings{"graphic 20 area 0 at 200,200", "graphic 30 area 0 at 200,215",
                               "graphic 10 area 0 at 210,210"}));
    SetMenuAttribute(2, 1, 44, 1);
    EXPECT_EQ(Draw(), (Strings{"graphic 20 area 0 at 200,200", "graphic 31 area 0 at 200,215"}));
    // Attribute 44 is put back first, so that the frame below shows the disabled look alone. Its
    // cover is the frame's third picture, 20 + 2 = 22.
    SetMenuAttribute(2, 1, 44, 0);
    SetMenuAttribute(2, 1, 0, 0);
    EXPECT_EQ(Draw(), (Strings{"graphic 20 area 0 at 200,200", "graphic 22 area 0 at 200,200"}))
        << "disabled: the frame and its cover";
}

// Overlay slots 0 and 1 hold the cell pictures, whose rectangles are also the text rectangles,
// without the margin of the single-text lines. A cell with a graphic gets its text twice, before
// and after the picture, so that the picture does not cover it. Graphic 23 is centred in its cell:
// 220 + 100 - 8 = 312 and 200 + 10 - 8 = 202.
TEST_F(CRenderersTest, AColumnLineDrawsEachCellsTextThenItsPictureWithTheTextOver)
{
    Picture(20, 120, 200, 300, 20);
    Picture(21, 120, 200, 100, 20);
    Picture(22, 220, 200, 200, 20);
    Picture(23, 0, 0, 16, 16);
    SMenuItem* line = m_menus.AddItem(1, 40, -1, 20);
    line->m_state = 1;
    line->m_font = 1;
    line->m_textColor = 0x20;
    line->m_overlayGraphic[0] = 21;
    line->m_overlayGraphic[1] = 22;
    m_menus.Build();
    MenuListRow row;
    InitListRow(&row);
    row.m_owner = 2;
    row.m_rowColor = 0x20;
    // Only the second cell gets a graphic, so the first one shows the plain order: cell picture,
    // then text once.
    row.m_cellGraphic[1] = 23;
    std::snprintf(row.m_cellText[0], sizeof row.m_cellText[0], "Ann");
    std::snprintf(row.m_cellText[1], sizeof row.m_cellText[1], "412");
    AddListRow(&row);
    EXPECT_EQ(Draw(), (Strings{"graphic 20 area 0 at 120,200", "graphic 21 area 0 at 120,200",
                               "text \"Ann\" font 1 in 120,200,220,220 align 0 colour 0x20",
                               "graphic 22 area 0 at 220,200",
                               "text \"412\" font 1 in 220,200,420,220 align 0 colour 0x20",
                               "graphic 23 area 0 at 312,202",
                               "text \"412\" font 1 in 220,200,420,220 align 0 colour 0x20"}));
    // One row was added, so row 2 does not exist. The line still draws its frame and cell
    // pictures, which cover the texts of the row shown before.
    line->m_state = 2;
    line->m_drawn = 0;
    EXPECT_EQ(Draw(), (Strings{"graphic 20 area 0 at 120,200", "graphic 21 area 0 at 120,200",
                               "graphic 22 area 0 at 220,200"}))
        << "a missing row: the cells without texts";
}

} // namespace
