/*
 * Checks that long text is wrapped into list rows, one row per line, and that a wrapped item text
 * is drawn with the text box layout. The width comes from the item named in the call, and the rows
 * join those of its menu, where RowTexts reads them back in order. Rows of all menus share one
 * limited store.
 */
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysWrappedRows.h"

#include "tests/guisys/TextBoxTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Row numbers start at 1 and have no gaps, so the first one not found ends the list.
std::vector<std::string> RowTexts(int16_t menuId)
{
    std::vector<std::string> texts;
    for (int16_t n = 1; const MenuListRow* row = FindListRow(menuId, n); ++n)
        texts.push_back(row->m_rowText);
    return texts;
}

class WrappedRowsTest : public ::testing::Test
{
protected:
    // The state starts at 0 so that a later 1 shows that the line was refilled.
    void UseListLine(CTextBoxFixture& fixture)
    {
        fixture.Box().m_type = 41;
        fixture.Box().m_state = 0;
    }
};

TEST_F(WrappedRowsTest, ATextBecomesOneRowPerLineWithEveryCodeRecognised)
{
    CTextBoxFixture list{10, 4};
    UseListLine(list);
    // Codes are off for the item, yet the text below still breaks at line feeds and ^T123 takes no
    // room. "last ^T123x" has 11 characters but fills only 6 of the 10 columns.
    list.Box().m_controlCodes = 0;
    EXPECT_EQ(AddWrappedTextRows(CTextBoxFixture::kMenu, 1, 4, 0x00112233, 2,
                                 "hello world again\n\nlast ^T123x", 1),
              5);
    // The empty line becomes a row holding one space, not an empty text.
    EXPECT_EQ(RowTexts(CTextBoxFixture::kMenu),
              (std::vector<std::string>{"hello", "world", "again", " ", "last ^T123x"}));
    const MenuListRow* row = FindListRow(CTextBoxFixture::kMenu, 1);
    EXPECT_EQ(row->m_rowColor, 0x00112233u);
    EXPECT_EQ(row->m_rowAlign, 2);
    EXPECT_EQ(list.Box().m_state, 1) << "refilled: line 1 shows row 1";

    // The form lends its fields to every row made from it, except the owner: 99 is replaced by the
    // menu given in the call.
    MenuListRow form;
    InitListRow(&form);
    form.m_rowKey8 = 7;
    form.m_owner = 99;
    EXPECT_EQ(AddWrappedTextRowsEx(CTextBoxFixture::kMenu, 1, 4, &form, "more"), 1);
    // New rows go after the five already there.
    const MenuListRow* added = FindListRow(CTextBoxFixture::kMenu, 6);
    ASSERT_NE(added, nullptr);
    EXPECT_STREQ(added->m_rowText, "more");
    EXPECT_EQ(added->m_rowKey8, 7);
    EXPECT_EQ(added->m_owner, CTextBoxFixture::kMenu);

    EXPECT_EQ(AddWrappedTextRows(CTextBoxFixture::kMenu, 1, 4, 0, 0, "", 1), 0);
    EXPECT_EQ(AddWrappedTextRows(CTextBoxFixture::kMenu, 1, 4, 0, 0, nullptr, 1), 0);
    EXPECT_EQ(AddWrappedTextRows(CTextBoxFixture::kMenu, 9, 4, 0, 0, "x", 1), 0) << "no item";
}

TEST_F(WrappedRowsTest, RowsHoldAtMost255CharactersAndStopWhenTheStackIsFull)
{
    // 300 letters fit this width, so only the row's limit of 255 characters splits them.
    CTextBoxFixture wide{300, 4};
    UseListLine(wide);
    EXPECT_EQ(
        AddWrappedTextRows(CTextBoxFixture::kMenu, 1, 4, 0, 0, std::string(300, 'a').c_str(), 0),
        2);
    const std::vector<std::string> rows = RowTexts(CTextBoxFixture::kMenu);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].size(), 255u);

    MenuListRow other;
    InitListRow(&other);
    other.m_owner = 50;
    // Together with the menu's two rows this leaves two places free.
    while (CountListRows(50) < GUISYS_MAX_LIST_ROWS - 4)
        ASSERT_EQ(AddListRow(&other), 1);
    // Only "a" and "b" find room. The result is 0 and not 2, and those two rows stay in the list.
    EXPECT_EQ(AddWrappedTextRows(CTextBoxFixture::kMenu, 1, 4, 0, 0, "a\nb\nc\nd", 0), 0);
    EXPECT_EQ(RowTexts(CTextBoxFixture::kMenu).size(), 4u) << "two more went in first";
}

TEST_F(WrappedRowsTest, WrappedItemTextUsesTheTextBoxLayoutWhenItNeedsMoreLines)
{
    CTextBoxFixture box{10, 4};
    // The rectangle is only 14 pixels high, yet ink is expected down to the third row, so its
    // height does not limit the lines.
    const CCoreRect rect{CTextBoxFixture::kLeft, CTextBoxFixture::kTop, CTextBoxFixture::kLeft + 80,
                         CTextBoxFixture::kTop + 14};
    EXPECT_EQ(DrawItemText(1, &rect, "hello world again", 1, 0, 1, 0, 0x00FFFFFF), 1);
    EXPECT_TRUE(box.LineHasInk(0));
    EXPECT_TRUE(box.LineHasInk(2)) << "three lines";
}

} // namespace
