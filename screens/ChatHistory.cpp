/*
 * Builds chat lines from a name and a text, keeps the latest ones, and turns them into wrapped
 * list rows. Both ways of showing a line, replaying the history and adding one new line, go
 * through AddWrapped, which colours the rows like the list's first line and scrolls to the end.
 */
#include "screens/ChatHistory.h"

#include "game/OrvexGameEventHandler.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysWrappedRows.h"
#include "screens/ScreenServices.h"

namespace
{
constexpr size_t kMostKeptLines = 50;
constexpr size_t kMostLineCharacters = 128;
constexpr int32_t kMostRows = 400;
constexpr int16_t kRowsDropped = 20;
// The list line whose width the wrapping measures.
constexpr uint16_t kFirstLineItem = 1;
constexpr int16_t kRowColourValue = 25;

int16_t AddWrapped(int16_t menuId, int16_t rowItems, const std::string& line)
{
    MenuListRow row;
    InitListRow(&row);
    row.m_owner = menuId;
    GetMenuItemValue(menuId, kFirstLineItem, kRowColourValue, &row.m_rowColor);
    const int16_t added = AddWrappedTextRowsEx(uint16_t(menuId), kFirstLineItem, uint16_t(rowItems),
                                               &row, line.c_str());
    FillListItemsFromEnd(menuId, rowItems);
    return added;
}
} // namespace

void CChatHistory::Add(std::string line)
{
    // Tested before the new line goes in: 50 held lines become 51, while 51 lose the oldest and
    // stay 51.
    if (m_lines.size() > kMostKeptLines)
        m_lines.pop_front();
    m_lines.push_back(std::move(line));
}

int32_t CChatHistory::ShowIn(int16_t menuId, int16_t rowItems) const
{
    int32_t rows = 0;
    for (const std::string& line : m_lines)
        rows += AddWrapped(menuId, rowItems, line);
    return rows;
}

CChatHistory& ScreenChatHistory()
{
    static CChatHistory history;
    return history;
}

std::string ChatLineText(int32_t seat, const char* text)
{
    COrvexGameEventHandler* game = ScreenGameHandler();
    // The range is tested before the seat is used as an index.
    const bool filled =
        game && seat >= 0 && seat < kGameSetupSeats && game->GetPlayerListEntry(seat);
    return ChatLineWithName(filled ? game->GetNextGameSetup().m_seats[seat].m_name : nullptr, text);
}

std::string ChatLineWithName(const char* name, const char* text)
{
    std::string line;
    if (name && name[0])
    {
        line = name;
        line += ": ";
    }
    std::string body = text ? text : "";
    // The limit is on the text alone; the name and colon come on top.
    if (body.size() > kMostLineCharacters)
        body.resize(kMostLineCharacters);
    // Without the cast, a byte from 0x80 up would be negative where char is signed, and would be
    // blanked too.
    for (char& character : body)
        if (static_cast<unsigned char>(character) < 0x20)
            character = ' ';
    return line + body;
}

void AddChatRows(int16_t menuId, int16_t rowItems, const std::string& line, int32_t* rows)
{
    // Tested before adding, so 401 counted rows drop to 381 and then grow by the new line's rows.
    if (*rows > kMostRows)
    {
        for (int16_t count = 0; count < kRowsDropped; ++count)
            RemoveListRow(menuId, 1);
        *rows -= kRowsDropped;
    }
    *rows += AddWrapped(menuId, rowItems, line);
}
