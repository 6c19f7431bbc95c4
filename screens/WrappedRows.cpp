/*
 * Breaks a text into pieces that fit a list's line and appends each as a row. AddScreenWrappedRows
 * reads the line item's width and font slot, splits at LF, and lets FittingLength measure how much
 * of the rest fits; CRowWriter puts the menu, colour and text attribute into each row and counts
 * it. Once the list refuses a row, the writer stays full and the splitting stops.
 */
#include "screens/WrappedRows.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysMenuRecords.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace
{
constexpr int16_t kWidth = 14;
constexpr int16_t kFont = 28;
// Room left at the line's right edge.
constexpr int32_t kMargin = 8;

class CRowWriter
{
public:
    CRowWriter(int16_t menuId, uint32_t colour, int16_t textAttribute)
        : m_menuId(menuId), m_colour(colour), m_textAttribute(textAttribute)
    {
    }
    bool Add(const std::string& text)
    {
        if (m_full)
            return false;
        MenuListRow row;
        InitListRow(&row);
        row.m_owner = m_menuId;
        row.m_rowColor = m_colour;
        row.m_rowAlign = m_textAttribute;
        std::strncpy(row.m_rowText, text.c_str(), sizeof row.m_rowText - 1);
        if (!AddListRow(&row))
            m_full = true;
        else
            ++m_added;
        return !m_full;
    }
    int32_t Added() const { return m_added; }

private:
    int16_t m_menuId;
    uint32_t m_colour;
    int16_t m_textAttribute;
    int32_t m_added = 0;
    bool m_full = false;
};

bool Fits(std::string_view text, size_t length, int32_t slot, int32_t width)
{
    // An unset width of 0 arrives as -8 and turns the measuring off, so the row's text size alone
    // sets the limit.
    return width <= 0 || g_GuiSysGraphicsManager.GetStringWidth(
                             slot, std::string(text.substr(0, length)).c_str()) <= width;
}

// The longest start of text, breaking after a blank where one is, that fits the width.
size_t FittingLength(std::string_view text, int32_t slot, int32_t width)
{
    // One character is taken without measuring, so each row uses up text and the caller's loop
    // ends even on a very narrow line.
    size_t fits = 1;
    size_t beyond = std::min(text.size(), size_t(GUISYS_ROW_TEXT_SIZE - 1)) + 1;
    // fits is the longest length accepted, beyond the shortest ruled out; ten characters start at
    // 1 and 11 and try 6 first.
    while (beyond - fits > 1)
    {
        const size_t middle = fits + (beyond - fits) / 2;
        if (Fits(text, middle, slot, width))
            fits = middle;
        else
            beyond = middle;
    }
    if (fits == text.size())
        return fits;
    const size_t blank = text.rfind(' ', fits - 1);
    // "big cat" with fits 5 finds the blank at 3 and returns 4; a blank at 0 is no break, as it
    // would give an empty row.
    return blank != std::string_view::npos && blank > 0 ? blank + 1 : fits;
}
} // namespace

int32_t AddScreenWrappedRows(int16_t menuId, int16_t itemId, int16_t, uint32_t colour,
                             int16_t textAttribute, const char* text)
{
    int16_t width = 0;
    int16_t slot = 1;
    GetMenuAttribute(menuId, itemId, kWidth, &width);
    GetMenuAttribute(menuId, itemId, kFont, &slot);
    CRowWriter rows(menuId, colour, textAttribute);
    const char* line = text ? text : "";
    for (bool more = true; more;)
    {
        const char* end = std::strchr(line, '\n');
        more = end != nullptr;
        std::string_view rest =
            more ? std::string_view(line, size_t(end - line)) : std::string_view(line);
        line = more ? end + 1 : line;
        // "a\n\nb" gives three rows, while the empty end of "a\n" gives none.
        if (rest.empty() && more && !rows.Add(std::string()))
            break;
        while (!rest.empty())
        {
            const size_t length = FittingLength(rest, slot, width - kMargin);
            std::string row(rest.substr(0, length));
            while (!row.empty() && row.back() == ' ')
                row.pop_back();
            if (!rows.Add(row))
                return rows.Added();
            rest.remove_prefix(length);
        }
    }
    return rows.Added();
}
