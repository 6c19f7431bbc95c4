#pragma once

#include <cstdint>
#include <deque>
#include <string>

// The network chat's history, shared by the lobby and the game screen's chat panel: at most
// 51 lines, oldest first (a new line drops the oldest once more than 50 are kept).
class CChatHistory
{
public:
    void Add(std::string line);
    void Clear() { m_lines.clear(); }
    const std::deque<std::string>& Lines() const { return m_lines; }

    // Adds every line as wrapped rows of the menu's list of rowItems lines, showing its last
    // rows after each; the rows added.
    int32_t ShowIn(int16_t menuId, int16_t rowItems) const;

private:
    std::deque<std::string> m_lines;
};

// The one history of the program's chat.
CChatHistory& ScreenChatHistory();

// A chat line as shown: the seat's name, ": " and the text for a seat 0-3 that is filled, the
// text alone otherwise (a system line, or a seat a peer made up). Control bytes become blanks
// and the text is cut at 128 characters.
std::string ChatLineText(int32_t seat, const char* text);
// The same with the seat's name given: null or empty for the text alone.
std::string ChatLineWithName(const char* name, const char* text);

// Adds a line as wrapped rows of a chat list of rowItems lines, first removing the 20 oldest
// rows once more than 400 are counted; keeps *rows counted and shows the last rows.
void AddChatRows(int16_t menuId, int16_t rowItems, const std::string& line, int32_t* rows);
