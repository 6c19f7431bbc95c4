/*
 * Checks what the menu and item attribute codes change in the menu system's shared context. The
 * fixture builds three menus through a CMenuBuilder; the tests then address menu 2 by id and code,
 * and look at the result through the get calls or directly in the items and the draw stack entry.
 * Item 0 in an attribute call stands for the menu itself. Tests that look for a redraw first set
 * the drawn flags to 1, because a cleared flag is the sign of it. The last test follows text
 * through the shared edit field back to an item or a list row.
 */
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysTextField.h"

#include "tests/guisys/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace
{

class AttributesTest : public ::testing::Test
{
protected:
    AttributesTest() { Rebuild(); }

    // Starts over with fresh menus and refills the item pointers, so pointers copied before the
    // call must not be used after it.
    void Rebuild()
    {
        // Destroys the old builder first. Assigning the make_unique result alone would construct
        // the new builder while the old one was still alive, and both work on the one
        // GuiSysContext().
        m_owner.reset();
        m_owner = std::make_unique<CMenuBuilder>();
        CMenuBuilder& menus = *m_owner;
        menus.m_pictures.Add(0, 0, {100, 50, 200, 100});
        menus.m_pictures.Add(1, 0, {120, 60, 30, 20});
        menus.m_pictures.Add(5, 0, {130, 70, 16, 16});
        menus.AddMenu(1, 0, -1);
        SMenuHeader* menu = menus.AddMenu(2, 1, 0);
        // The placement differs from the background picture's own position, (100, 50), so the
        // position tests can see the offset: 300 - 100 = 200 across and 250 - 50 = 200 down.
        menu->m_x = 300;
        menu->m_y = 250;
        m_background = menus.AddItem(0, 20, -1);
        m_button = menus.AddItem(1, 3, 1);
        m_check = menus.AddItem(2, 90, -1, 5);
        // Has the type and graphic of m_button under another id, which separates changes made by
        // id from changes made through the shared picture.
        m_twin = menus.AddItem(3, 3, 1);
        menus.AddMenu(3, 1, -1);
        menus.Build();
    }

    // Looks the index up on each use, because a priority change sorts the stack and can move menu
    // 2. whichloc answers -1 for an id it does not find, so menu 2 has to be loaded.
    SDrawStackEntry& Entry()
    {
        return GuiSysContext().m_drawStack[whichloc(GUISYS_FIELD_MENU_ID, 2, 1)];
    }
    // With the flags at 1, a 0 found later must come from the call under test.
    void MarkAllDrawn()
    {
        for (SMenuItem* item : {m_background, m_button, m_check, m_twin})
            item->m_drawn = 1;
        Entry().m_bgDrawn = 1;
    }

    std::unique_ptr<CMenuBuilder> m_owner;
    SMenuItem* m_background = nullptr;
    SMenuItem* m_button = nullptr;
    SMenuItem* m_check = nullptr;
    SMenuItem* m_twin = nullptr;
};

TEST_F(AttributesTest, LookupsAnswerZeroForWhatIsNotThere)
{
    int16_t value = 9;
    EXPECT_EQ(GetMenuAttribute(0, 0, 1, &value), 1);
    EXPECT_EQ(value, 0);
    value = 9;
    EXPECT_EQ(GetMenuAttribute(2, 77, 1, &value), 0);
    EXPECT_EQ(value, 0) << "0 is written before the lookup";
    // For code 35 the value is an input too: it picks the overlay entry, and the answer then
    // replaces it.
    value = 14;
    EXPECT_EQ(GetMenuAttribute(2, 1, 35, &value), 1);
    EXPECT_EQ(value, 0) << "overlay entry 14 is outside";
    EXPECT_EQ(SetMenuAttribute(99, 1, 1, 0), 0);
    uint32_t colour = 0;
    EXPECT_EQ(GetMenuItemValue(2, 0, 25, &colour), 0) << "values address items only";
}

TEST_F(AttributesTest, PlainCodesReadBackWhatWasWritten)
{
    for (int16_t code : {10, 18, 26, 31, 34, 39, 47, 55, 59, 62, 67})
    {
        // Three times the code gives each one its own value, such as 30 for code 10 and 201 for
        // code 67, so a leftover from another code does not match.
        ASSERT_EQ(SetMenuAttribute(2, 1, code, int16_t(code * 3)), 1) << code;
        int16_t value = 0;
        ASSERT_EQ(GetMenuAttribute(2, 1, code, &value), 1) << code;
        EXPECT_EQ(value, code * 3) << code;
        // Puts code 10 back to 3, so the 30 written in the first pass is not in force while the
        // later codes are tried.
        SetMenuAttribute(2, 1, 10, 3);
    }
    SetMenuAttribute(2, 1, 28, 0x1FF);
    EXPECT_EQ(m_button->m_font, -1) << "fonts keep their low 8 bits, sign-extended";
    // Just the low byte of 0x0203 reaches the field, which gives 3.
    SetMenuAttribute(2, 1, 58, 0x0203);
    EXPECT_EQ(m_button->m_scrollSpeed, 3);
    SetMenuAttribute(2, 1, 53, 4);
    EXPECT_EQ(m_button->m_frameChanged, 1);
}

// The codes with side effects, each checked on what it changes beyond its field.
TEST_F(AttributesTest, CodesWithSideEffects)
{
    // The change made by set has to return 1 before check runs. A case that expects a refusal
    // negates the result, so the refusing 0 becomes 1. The [&] lambdas reach the items through the
    // fixture, so they see the pointers stored by the latest Rebuild and not those from when the
    // table was made.
    struct SCase
    {
        const char* name;
        std::function<int16_t()> set;
        std::function<void()> check;
    };
    // Cases with two set calls join them with &, which runs both even when the first is refused
    // and gives 1 when both return 1.
    const SCase cases[] = {
        {"menu 1 draws the background again", [] { return SetMenuAttribute(2, 0, 1, 7); },
         [&]
         {
             EXPECT_EQ(Entry().m_graphic, 7);
             EXPECT_EQ(Entry().m_bgDrawn, 0);
             EXPECT_EQ(m_background->m_drawn, 0) << "the first item of id 0";
             EXPECT_EQ(m_button->m_drawn, 1);
         }},
        {"menu 11 above the items loaded is refused",
         [] { return int16_t(!SetMenuAttribute(2, 0, 11, 5)); },
         [&] { EXPECT_EQ(GuiSysContext().m_menuTable[1]->m_header->m_itemCount, 4); }},
        {"menu 11 below 0 is refused", [] { return int16_t(!SetMenuAttribute(2, 0, 11, -1)); },
         [] {}},
        {"menu 11 within the items", [] { return SetMenuAttribute(2, 0, 11, 2); },
         [&] { EXPECT_EQ(GuiSysContext().m_menuTable[1]->m_header->m_itemCount, 2); }},
        {"menu 12 and 13 set where it is drawn; getting reads X",
         [] { return int16_t(SetMenuAttribute(2, 0, 12, 40) & SetMenuAttribute(2, 0, 13, 30)); },
         [&]
         {
             EXPECT_EQ(Entry().m_curX, 40);
             EXPECT_EQ(Entry().m_curY, 30);
             // The set calls wrote the draw stack entry's current position, while the get call
             // answers from the menu's own placement: 300, not 40.
             int16_t x = 0;
             GetMenuAttribute(2, 0, 12, &x);
             EXPECT_EQ(x, 300);
         }},
        {"item 0 puts back the base graphic and colour",
         [&]
         {
             // Values away from the base ones make the reset visible: the graphic has to go from 9
             // back to 1, and the colour from 5 to the 6 held in m_textColor2.
             m_button->m_graphic = 9;
             m_button->m_textColor = 5;
             m_button->m_textColor2 = 6;
             return SetMenuAttribute(2, 1, 0, 0);
         },
         [&]
         {
             EXPECT_EQ(m_button->m_enabled, 0);
             EXPECT_EQ(m_button->m_graphic, 1);
             EXPECT_EQ(m_button->m_textColor, 6u);
             EXPECT_EQ(m_button->m_drawn, 0);
         }},
        {"item 1 sets the base graphic", [] { return SetMenuAttribute(2, 2, 1, 5); },
         [&]
         {
             EXPECT_EQ(m_check->m_graphic, 5);
             EXPECT_EQ(m_check->m_baseGraphic, 5);
             // Turning the item off puts the base graphic back, so the 5 survives because code 1
             // wrote m_baseGraphic as well.
             SetMenuAttribute(2, 2, 0, 0);
             SetMenuAttribute(2, 2, 0, 1);
             EXPECT_EQ(m_check->m_graphic, 5) << "an enable change keeps 5";
         }},
        {"item 7 and 8 through the state call",
         [] { return int16_t(SetMenuAttribute(2, 1, 7, 4) & SetMenuAttribute(2, 1, 8, 2)); },
         [&]
         {
             EXPECT_EQ(m_button->m_graphic2, 4);
             EXPECT_EQ(m_button->m_state, 2);
             EXPECT_EQ(m_twin->m_state, 0) << "another id";
         }},
        {"item 12 moves the picture of every item using it",
         [] { return SetMenuAttribute(2, 1, 12, 125); },
         [&]
         {
             // Items 1 and 3 share graphic 1 and the move is stored in the picture, so item 3
             // reports 125 without being addressed.
             int16_t x = 0;
             GetMenuAttribute(2, 3, 16, &x);
             EXPECT_EQ(x, 125);
         }},
        {"item 12 refuses a negative picture",
         [] { return int16_t(!SetMenuAttribute(2, 0 + 2, 12, 1)); }, [] {}},
        {"item 29 hides the showing rollover overlay",
         [&]
         {
             // Entry 13 holds the same 8 as m_rolloverOverlay, and the rollover names menu index
             // 1, which together stand for an overlay on show. The call has to clear both besides
             // storing the 3.
             m_button->m_rolloverOverlay = 8;
             m_button->m_overlayGraphic[13] = 8;
             GuiSysContext().m_rollover.m_menuIndex = 1;
             return SetMenuAttribute(2, 1, 29, 3);
         },
         [&]
         {
             EXPECT_EQ(m_button->m_overlayGraphic[13], -1);
             EXPECT_EQ(m_button->m_rolloverOverlay, 3);
             EXPECT_EQ(GuiSysContext().m_rollover.m_menuIndex, -1);
         }},
        {"item 38 draws every item", [] { return SetMenuAttribute(2, 1, 38, 50); },
         [&]
         {
             EXPECT_EQ(m_button->m_type, 50);
             EXPECT_EQ(m_twin->m_drawn, 0);
         }},
        {"item 42 and 43 place the item",
         [] { return int16_t(SetMenuAttribute(2, 1, 42, 10) & SetMenuAttribute(2, 1, 43, 20)); },
         [&]
         {
             // Left comes from code 42 and top from code 43; bottom is the top plus the picture's
             // height, 20 + 20 = 40.
             EXPECT_EQ(m_button->m_overrideRect.left, 10);
             EXPECT_EQ(m_button->m_overrideRect.bottom, 40);
             int16_t y = 0;
             GetMenuAttribute(2, 1, 13, &y);
             EXPECT_EQ(y, 20);
         }},
        {"item 45 takes Attr63 when above 0",
         [&]
         {
             m_button->m_attr63 = 2;
             return SetMenuAttribute(2, 1, 45, 3);
         },
         [&] { EXPECT_EQ(m_button->m_active, 2); }},
    };
    for (const SCase& c : cases)
    {
        // Each case needs new menus, since the ones before it leave counts, graphics and positions
        // changed. The flags are set after the rebuild because it creates the items anew.
        Rebuild();
        MarkAllDrawn();
        // A failed ASSERT leaves the whole test, so the remaining cases do not run. The trace that
        // follows puts the case's name on failures inside check.
        ASSERT_EQ(c.set(), 1) << c.name;
        SCOPED_TRACE(c.name);
        c.check();
    }
}

TEST_F(AttributesTest, ItemPositionsFollowTheMenuPlacement)
{
    int16_t value = 0;
    GetMenuAttribute(2, 1, 12, &value);
    // The menu's X less the background picture's X, plus the item picture's X, gives 320. Y works
    // the same way and gives 260.
    EXPECT_EQ(value, 300 - 100 + 120);
    GetMenuAttribute(2, 1, 13, &value);
    EXPECT_EQ(value, 250 - 50 + 60);
    GetMenuAttribute(2, 1, 14, &value);
    EXPECT_EQ(value, 30);
    GetMenuAttribute(2, 2, 12, &value);
    EXPECT_EQ(value, 300 - 100 + 130) << "a check box is placed by its frame";
    GetMenuAttribute(2, 2, 21, &value);
    EXPECT_EQ(value, 0) << "its own graphic is -1";
}

TEST_F(AttributesTest, ShowingAndHidingAMenuDrawsItAgain)
{
    MarkAllDrawn();
    ASSERT_EQ(SetMenuAttribute(2, 0, 0, 0), 1);
    // Visibility is kept twice, in the draw stack entry and in the menu's header, and the call has
    // to change both.
    EXPECT_EQ(Entry().m_visible, 0);
    EXPECT_EQ(GuiSysContext().m_menuTable[1]->m_header->m_visible, 0);
    EXPECT_EQ(m_twin->m_drawn, 0);
    const CCoreRect& invalid = GuiSysContext().m_invalidRect;
    EXPECT_EQ(invalid.right, 800) << "the screen stays invalid from the build";
}

TEST_F(AttributesTest, TheStateCallChangesEveryItemWithTheIdAndPriorities)
{
    m_twin->m_itemId = 1;
    // GUISYS_UNCHANGED leaves a field as it is; here the graphic, 6, and the state, 1, are the
    // values given.
    ASSERT_EQ(SetMenuItemState(2, 1, GUISYS_UNCHANGED, GUISYS_UNCHANGED, 6, GUISYS_UNCHANGED, 1,
                               GUISYS_UNCHANGED, GUISYS_UNCHANGED),
              1);
    EXPECT_EQ(m_button->m_graphic, 6);
    EXPECT_EQ(m_twin->m_graphic, 6);
    EXPECT_EQ(m_twin->m_state, 1);
    ASSERT_EQ(SetMenuAttribute(2, 0, 2, GUISYS_PRIORITY_RAISE), 1);
    EXPECT_EQ(Entry().m_priority, 3);
    EXPECT_EQ(Entry().m_basePriority, 3);
    EXPECT_EQ(GuiSysContext().m_drawStack[2].m_menuId, 2) << "sorted above menu 3";
    // A plain 9 changes the priority but not the base, which the raise had set to 3, so going back
    // to the base gives 3 again.
    ASSERT_EQ(SetMenuAttribute(2, 0, 2, 9), 1);
    ASSERT_EQ(SetMenuAttribute(2, 0, 2, GUISYS_PRIORITY_BASE), 1);
    EXPECT_EQ(Entry().m_priority, 3);
}

TEST_F(AttributesTest, ItemTextsCheckBoxesAndHoverTiming)
{
    m_twin->m_itemId = 1;
    ASSERT_EQ(SetMenuItemText(2, 1, "Play"), 1);
    EXPECT_STREQ(m_button->m_text.GetText(), "Play");
    EXPECT_EQ(m_twin->m_text.GetText(), nullptr) << "only the first item with the id";
    // A null text is answered with 1 and leaves the old text in place.
    ASSERT_EQ(SetMenuItemText(2, 1, nullptr), 1);
    EXPECT_STREQ(m_button->m_text.GetText(), "Play");
    char small[3] = {'x', 'x', 'x'};
    // Three bytes hold two letters and the terminating null. Filling them with x first shows that
    // the null is really written.
    ASSERT_EQ(GetMenuItemText(2, 1, small, sizeof small), 1);
    EXPECT_STREQ(small, "Pl");

    // The picture of a set box is one above m_graphic2, 7 + 1 = 8; clearing the box brings back
    // -1.
    m_check->m_graphic2 = 7;
    ToggleItemValue(2, 2);
    EXPECT_EQ(m_check->m_graphic, 8);
    EXPECT_TRUE(IsItemValueSet(2, 2));
    ToggleItemValue(2, 2);
    EXPECT_EQ(m_check->m_graphic, -1);

    SetHoverDelay(1);
    EXPECT_EQ(GuiSysContext().m_hoverDelay, 2);
    SetHoverDelay(-5);
    EXPECT_EQ(GuiSysContext().m_hoverDelay, 2);
    EXPECT_EQ(RefreshMenu(-99, 1), 0);
    EXPECT_EQ(RefreshMenu(2, GUISYS_REFRESH_EVERY_ITEM), 1);
    EXPECT_EQ(RefreshMenu(77, GUISYS_REFRESH_EVERY_ITEM), 0);
}

} // namespace

namespace
{

// The edit field is a single object in the context, so its text has to be carried back to whatever
// is being edited. StoreFieldEdit does that and keeps the edit open, while EndTextEdit also gives
// up the focus.
TEST(FieldEdit, TheSharedFieldsChangesGoBackToTheItemOrTheRow)
{
    CMenuBuilder menus;
    menus.m_pictures.Add(1, 0, {10, 10, 200, 20});
    menus.AddMenu(1, 0, -1);
    menus.AddMenu(2, 1, -1);
    SMenuItem* field = menus.AddItem(1, 100, -1, 1);
    field->m_text = "Ann";
    SMenuItem* line = menus.AddItem(2, 205, -1, 1);
    menus.Build();
    SGuiSysContext& context = GuiSysContext();

    ASSERT_EQ(SetItemNumber(2, 1, -1, 15), 1);
    EXPECT_EQ(context.m_activeTextField, context.m_sharedField.get());
    // The letter goes in after the loaded text, which turns "Ann" into "Anne".
    context.m_sharedField->InsertChar('e');
    ASSERT_EQ(StoreFieldEdit(), 1);
    EXPECT_STREQ(field->m_text.GetText(), "Anne");
    ASSERT_EQ(EndTextEdit(), 1);
    EXPECT_EQ(context.m_activeTextField, nullptr);
    EXPECT_EQ(EndTextEdit(), 0) << "nothing has the focus";

    // A line without its row gets a new one.
    line->m_state = 1;
    ASSERT_EQ(BeginFieldEdit(2, 2, -1, 200), 1);
    context.m_sharedField->InsertChar('x');
    // No StoreFieldEdit comes first here: EndTextEdit itself writes the text to the row.
    ASSERT_EQ(EndTextEdit(), 1);
    char text[GUISYS_ROW_TEXT_SIZE] = {};
    ASSERT_EQ(GetListRowText(2, 1, text), 1);
    EXPECT_STREQ(text, "x");
    EXPECT_EQ(BeginFieldEdit(2, 77, -1, 5), 0);
}

} // namespace
