/*
 * Checks the text rows that menus own, which sit together on one stack in the menu context,
 * grouped by owner and addressed by owner and a number from 1. The fixture builds menu 7 with five
 * lines and a scroll bar, and menu 3 as a second owner. Tests add rows, let the fill calls put
 * them on the lines, and then read the items' state and text. Context and items are shared state,
 * so fills, edits and checks depend on their order.
 */
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysListRows.h"

#include "tests/guisys/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class ListRowsTest : public ::testing::Test
{
protected:
    ListRowsTest()
    {
        m_menus.AddMenu(1, 0, -1);
        m_menus.AddMenu(7, 1, -1);
        for (int16_t line = 1; line <= 5; ++line)
            m_lines[line - 1] = m_menus.AddItem(line, 41, -1);
        m_bar = m_menus.AddItem(9, 45, -1);
        m_menus.AddMenu(3, 1, -1);
        m_menus.Build();
    }

    void AddRow(int16_t owner, const std::string& text, int16_t key8 = -1)
    {
        MenuListRow row;
        InitListRow(&row);
        row.m_owner = owner;
        row.m_rowKey8 = key8;
        std::snprintf(row.m_rowText, sizeof row.m_rowText, "%s", text.c_str());
        // A failed ASSERT leaves this helper but not the test that called it, so the test runs on
        // with fewer rows.
        ASSERT_EQ(AddListRow(&row), 1);
    }

    std::string Text(int16_t menu, int16_t n)
    {
        // The buffer has the full row text size because no size is passed. It starts zeroed, so a
        // row that writes nothing reads as an empty string.
        char text[GUISYS_ROW_TEXT_SIZE] = {};
        GetListRowText(menu, n, text);
        return text;
    }

    CMenuBuilder m_menus;
    SMenuItem* m_lines[5] = {};
    SMenuItem* m_bar = nullptr;
};

TEST_F(ListRowsTest, RowsAreGroupedByOwnerInTheOrderAdded)
{
    AddRow(7, "first");
    AddRow(3, "three");
    AddRow(7, "second");
    const SGuiSysContext& context = GuiSysContext();
    // m_listTop is the index of the last row and not a count: three rows give 2, and the single
    // row left after the clearing gives 0.
    ASSERT_EQ(context.m_listTop, 2);
    // Menu 3's row was added second but lies at the bottom, so the rows of menu 7 stay next to
    // each other above it.
    EXPECT_EQ(context.m_listStack[0]->m_owner, 3);
    EXPECT_EQ(Text(7, 1), "first");
    EXPECT_EQ(Text(7, 2), "second");
    // Returns the row's number, or 0 when no row matches; the case of the letters counts.
    EXPECT_EQ(FindListRowText(7, "second"), 2);
    EXPECT_EQ(FindListRowText(7, "Second"), 0);
    ASSERT_EQ(ClearListRows(7, -1), 1);
    EXPECT_EQ(context.m_listTop, 0);
    EXPECT_EQ(Text(3, 1), "three");
}

TEST_F(ListRowsTest, FillingLinesShowsRowsAndReportsMissingOnes)
{
    for (int n = 1; n <= 3; ++n)
        AddRow(7, "row " + std::to_string(n));
    // Three rows cannot fill five lines, so the result is 0, yet the rows there are do show and
    // the lines left over get state 0.
    EXPECT_EQ(FillListItems(7, 5), 0);
    EXPECT_EQ(m_lines[2]->m_state, 3);
    EXPECT_STREQ(m_lines[2]->m_text.GetText(), "row 3");
    EXPECT_EQ(m_lines[4]->m_state, 0);

    for (int n = 4; n <= 10; ++n)
        AddRow(7, "row " + std::to_string(n));
    // Starting at row 9 would leave lines empty, so the start moves back to 10 - 5 + 1 = 6 and the
    // lines show rows 6 to 10. A start past the last row, as 11 below, returns 0.
    EXPECT_EQ(FillListItemsFrom(7, 5, 9), 1);
    EXPECT_EQ(m_lines[0]->m_state, 6);
    EXPECT_EQ(m_lines[4]->m_state, 10);
    EXPECT_EQ(FillListItemsFrom(7, 5, 11), 0);
    EXPECT_EQ(FillListItemsFromEnd(7, 5), 1);
    EXPECT_STREQ(m_lines[4]->m_text.GetText(), "row 10");
}

TEST_F(ListRowsTest, TheScrollKnobFollowsTheFirstRowShown)
{
    for (int n = 1; n <= 20; ++n)
        AddRow(7, "row");
    ASSERT_EQ(FillListItemsFrom(7, 5, 6), 1);
    // Twenty rows on five lines have 20 - 5 + 1 = 16 possible first rows, and 600 / 16 gives 37 in
    // whole numbers. The first position is a case of its own: the knob is at 0 there, not at 100 /
    // 16 = 6.
    EXPECT_EQ(m_bar->m_attr39, 6 * 100 / 16);
    ASSERT_EQ(FillListItems(7, 5), 1);
    EXPECT_EQ(m_bar->m_attr39, 0);
}

TEST_F(ListRowsTest, FieldsCellsAndSearches)
{
    AddRow(7, "a", 4);
    AddRow(7, "b", 7);
    AddRow(7, "c", 4);
    int16_t value = 0;
    ASSERT_EQ(GetListRowField(7, 4, 50, &value), 1);
    EXPECT_EQ(value, 3) << "the last row with key 4";
    ASSERT_EQ(GetListRowField(7, 1, 3, &value), 1);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(GetListRowField(7, 4, 0, &value), 0);
    ASSERT_EQ(SetListRowField(7, 2, 9, 0, std::string(400, 'x').c_str()), 1);
    // A text that is too long is cut to leave room for the terminator, and the call still
    // succeeds.
    EXPECT_EQ(Text(7, 2).size(), size_t(GUISYS_ROW_TEXT_SIZE - 1));
    EXPECT_EQ(SetListRowField(7, 2, 40, 0, nullptr), 0);

    // Cell 13 is the last one accepted; 14 and -1 below are refused with 0.
    ASSERT_EQ(SetListRowCell(7, 1, 28, 0, 13, std::string(200, 'y').c_str()), 1);
    char cell[GUISYS_CELL_TEXT_SIZE] = {};
    ASSERT_EQ(GetListRowCell(7, 1, 28, nullptr, 13, cell), 1);
    EXPECT_EQ(std::string(cell).size(), size_t(GUISYS_CELL_TEXT_SIZE - 1));
    EXPECT_EQ(SetListRowCell(7, 1, 28, 0, 14, "z"), 0);
    EXPECT_EQ(SetListRowCell(7, 1, 28, 0, -1, "z"), 0);
    EXPECT_EQ(GetListRowCell(7, 9, 28, nullptr, 0, cell), 0);

    ASSERT_EQ(RemoveListRow(7, 1), 1);
    // The rows after a removed one move up, so the long text set on row 2 is now found as row 1.
    EXPECT_EQ(Text(7, 1).size(), size_t(GUISYS_ROW_TEXT_SIZE - 1));
    EXPECT_EQ(ClearListRows(7, 1499), 0);
}

TEST_F(ListRowsTest, AChangedCellRedrawsOnlyTheLineShowingItsRow)
{
    for (const char* text : {"a", "b", "c"})
        AddRow(7, text);
    FillListItems(7, 5);
    ASSERT_EQ(m_lines[1]->m_state, 2);
    SDrawStackEntry& entry = GuiSysContext().m_drawStack[whichloc(GUISYS_FIELD_MENU_ID, 7, 1)];
    for (const bool graphic : {false, true})
    {
        SCOPED_TRACE(graphic);
        for (SMenuItem* item : m_lines)
            item->m_drawn = 1;
        m_bar->m_drawn = 1;
        entry.m_bgDrawn = 1;
        ASSERT_EQ(SetListRowCell(7, 2, graphic ? 27 : 28, 4, 1, "new"), 1);
        for (int16_t line = 1; line <= 5; ++line)
            EXPECT_EQ(m_lines[line - 1]->m_drawn, line == 2 ? 0 : 1) << line;
        EXPECT_EQ(m_bar->m_drawn, 1);
        EXPECT_EQ(entry.m_bgDrawn, 1) << "the panel stays, and so do the menus above it";
    }
}

TEST_F(ListRowsTest, AFullStackRefusesAndSaysSoOnce)
{
    for (int n = 0; n < GUISYS_MAX_LIST_ROWS; ++n)
    {
        MenuListRow row;
        row.m_owner = 3;
        ASSERT_EQ(AddListRow(&row), 1);
    }
    MenuListRow row;
    EXPECT_EQ(AddListRow(&row), 0);
    EXPECT_TRUE(GuiSysContext().m_listFullLogged);
    // A second refusal returns 0 like the first; the flag checked above records that the full
    // stack has been reported.
    EXPECT_EQ(AddListRow(&row), 0);
}

} // namespace
