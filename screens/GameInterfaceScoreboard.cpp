/*
 * Keeps the texts of the player rows and the status line in the object and copies them to menu
 * items, and writes the training panel's lines. A row or status text is stored first and reaches
 * its menu only while a game or training screen is current; RedrawScoreboard and RedrawStatusText
 * send the stored texts again later. RedrawScoreboard goes by the row count that ShowPlayerRows
 * keeps. Panel lines are not stored, so one written while another screen is current is dropped.
 */
#include "game/AbstractOrvexEventHandler.h"
#include "game/GameTexts.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"
#include "screens/GameInterface.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"
#include "wordgame/GameController.h"
#include "wordgame/GameState.h"
#include "wordgame/Referee.h"

#include <cstring>

namespace
{
constexpr int16_t kFirstRowMenu = 11;
constexpr int16_t kTurnMarker = 5;
constexpr int16_t kTrainingPanel = 51;
constexpr int16_t kShown = 0;
constexpr uint32_t kScoreText = 38;
constexpr uint32_t kNumberText = 39;
constexpr uint32_t kRemovedPlayerText = 82;
// Counts the closing zero, so a panel line holds at most 79 characters.
constexpr size_t kPanelLine = 80;

// The values are also the item numbers inside a row's menu, so changing one moves the text to
// another item.
enum ERowColumn : int16_t
{
    ROW_NAME = 1,
    ROW_SCORE = 2,
    ROW_NOTE = 3,
    ROW_CLOCK = 4,
};

bool ValidRow(int32_t row)
{
    return row >= 0 && row < CGameInterface::kRows;
}

// Each row is a menu of its own: row 0 is menu 11, row 1 is menu 12.
int16_t RowMenu(int32_t row)
{
    return int16_t(kFirstRowMenu + row);
}

// Whether the running game lists the seat's player as gone (a network player who left); read
// under the referee's lock, as the referee thread changes the position.
bool IsSeatRemoved(int32_t seat)
{
    CLexavant2_Application* application = ScreenApplication();
    CAbstractOrvexEventHandler* handler = application ? application->GetSchoolHandler() : nullptr;
    // The training handler goes first; the game's handler is asked only when there is none.
    if (!handler && application)
        handler = application->GetGameHandler();
    CGameController* controller = handler ? handler->GetGameController() : nullptr;
    if (!controller)
        return false;
    const CReferee& referee = controller->GetReferee();
    // Held until the function returns, so the player count and the record are read from the same
    // position.
    auto lock = referee.LockGame();
    const CGameState& game = referee.GetGameState();
    // The count is tested first, so a row without a player is never looked up and counts as not
    // removed.
    return seat < game.GetPlayerCount() && game.GetPlayerRecord(seat).m_removed != 0;
}

void WritePanelLine(int16_t item, const std::string& text)
{
    if (IsGameOrTrainingScreenCurrent())
        SetMenuItemText(kTrainingPanel, item, text.substr(0, kPanelLine - 1).c_str());
}

// Cuts the text to the field's size less one and takes null as empty. strncpy writes no closing
// zero when the text fills the field, so the last byte is set by hand.
template <size_t N> void Store(char (&field)[N], const char* text)
{
    std::strncpy(field, text ? text : "", N - 1);
    field[N - 1] = 0;
}
} // namespace

// Returns a pointer into the object's own fields, so the text behind it changes with the next
// SetRowText for that place. A column other than name, score or note reads the clock.
const char* CGameInterface::GetRowText(int32_t row, int32_t column) const
{
    if (!ValidRow(row))
        return "";
    switch (column)
    {
    case ROW_NAME:
        return m_names[row];
    case ROW_SCORE:
        return m_scores[row];
    case ROW_NOTE:
        return m_notes[row];
    default:
        return m_clocks[row];
    }
}

// Does not check the row: the setters below test ValidRow before they call it.
void CGameInterface::SetRowText(int32_t row, int32_t column, const char* text)
{
    switch (column)
    {
    case ROW_NAME:
        Store(m_names[row], text);
        break;
    case ROW_SCORE:
        Store(m_scores[row], text);
        break;
    case ROW_NOTE:
        Store(m_notes[row], text);
        break;
    default:
        Store(m_clocks[row], text);
        break;
    }
    // The stored text is read back, so the menu shows the same cut text that a later redraw will.
    if (IsGameOrTrainingScreenCurrent())
        SetMenuItemText(RowMenu(row), int16_t(column), GetRowText(row, column));
}

// The count is kept as given, and RedrawScoreboard tests its range. The note's item is left as it
// is when a row is shown.
void CGameInterface::ShowPlayerRows(int32_t rows)
{
    m_rowCount = rows;
    for (int32_t row = 0; row < kRows; ++row)
    {
        const bool shown = row < rows;
        SetMenuAttribute(RowMenu(row), 0, kShown, shown ? 1 : 0);
        if (shown)
            for (int16_t item : {ROW_NAME, ROW_SCORE, ROW_CLOCK})
                SetMenuAttribute(RowMenu(row), item, kShown, 1);
    }
}

// A removed player's name gives way to a fixed game text; if that text is empty, the name stands.
void CGameInterface::SetPlayerName(int32_t row, const char* name)
{
    if (!ValidRow(row))
        return;
    const std::string removed = IsSeatRemoved(row) ? GetGameText(kRemovedPlayerText) : "";
    SetRowText(row, ROW_NAME, removed.empty() ? name : removed.c_str());
}

void CGameInterface::SetPlayerScore(int32_t row, int32_t score)
{
    if (ValidRow(row))
        SetRowText(row, ROW_SCORE, FormatGameText(kScoreText, score).c_str());
}

void CGameInterface::SetPlayerNote(int32_t row, const char* note)
{
    if (ValidRow(row))
        SetRowText(row, ROW_NOTE, note);
}

// Shares the note's column with SetPlayerNote, so whichever was called last is what the row shows.
void CGameInterface::SetPlayerNumber(int32_t row, int32_t value)
{
    if (ValidRow(row))
        SetRowText(row, ROW_NOTE, FormatGameText(kNumberText, value).c_str());
}

void CGameInterface::SetPlayerTime(int32_t row, const char* text)
{
    if (ValidRow(row))
        SetRowText(row, ROW_CLOCK, text);
}

void CGameInterface::RedrawScoreboard()
{
    if (!IsGameOrTrainingScreenCurrent() || m_rowCount < 1 || m_rowCount > kRows)
        return;
    // Empty texts are skipped, so their items keep what they hold.
    for (int32_t row = 0; row < m_rowCount; ++row)
        for (int16_t column : {ROW_NAME, ROW_SCORE, ROW_NOTE, ROW_CLOCK})
            if (*GetRowText(row, column))
                SetMenuItemText(RowMenu(row), column, GetRowText(row, column));
}

// Every marker is put out before one is lit, so at most one row is marked. A seat outside the
// rows, such as -1, leaves none marked.
void CGameInterface::HighlightCurrentPlayer(int32_t seat)
{
    for (int32_t row = 0; row < kRows; ++row)
    {
        SetMenuAttribute(RowMenu(row), kTurnMarker, kShown, 0);
        RefreshMenu(RowMenu(row), GUISYS_REFRESH_EVERY_ITEM);
    }
    if (ValidRow(seat))
        SetMenuAttribute(RowMenu(seat), kTurnMarker, kShown, 1);
}

CMenuItemId CGameInterface::StatusLineItem() const
{
    return m_chatOpen ? CMenuItemId{kChatStatusMenu, kChatStatusLineItem}
                      : CMenuItemId{kGameBarMenu, kStatusLineItem};
}

// Null keeps the stored text and writes it to the line again; an empty string clears it.
void CGameInterface::SetStatusText(const char* text)
{
    if (text)
        Store(m_status, text);
    if (!IsGameOrTrainingScreenCurrent())
        return;
    // A line in the box beside the board may run a little past its label, where the label's
    // own background does not reach; the whole box is drawn again so no old letter stays.
    if (m_chatOpen)
        ShowItem(kChatStatusMenu, 0, true);
    SetMenuItemText(StatusLineItem().menu, StatusLineItem().item, m_status);
}

void CGameInterface::RedrawStatusText()
{
    if (IsGameOrTrainingScreenCurrent() && *m_status)
        SetMenuItemText(StatusLineItem().menu, StatusLineItem().item, m_status);
}

// Hides the rows without changing the row count or their texts.
void CGameInterface::ShowMiniGamePanel()
{
    SetMenuAttribute(kTrainingPanel, 0, kShown, 1);
    for (int32_t row = 0; row < kRows; ++row)
        SetMenuAttribute(RowMenu(row), 0, kShown, 0);
}

void CGameInterface::SetMiniGamePanelText(const char* text)
{
    WritePanelLine(1, text ? text : "");
}

// Items 2 and 3 are shared with the first two round lines, so the two kinds of line replace each
// other.
void CGameInterface::SetAnagramPanelLine1(int32_t found, int32_t answers)
{
    WritePanelLine(2, FormatGameText(40, found, answers));
}

void CGameInterface::SetAnagramPanelLine2(int32_t found, int32_t moves)
{
    WritePanelLine(3, FormatGameText(41, found, moves));
}

void CGameInterface::SetRoundPanelLine1(int32_t round, int32_t rounds)
{
    WritePanelLine(2, FormatGameText(42, round, rounds));
}

void CGameInterface::SetRoundPanelLine2(int32_t points, int32_t referencePoints)
{
    WritePanelLine(3, FormatGameText(43, points, referencePoints));
}

void CGameInterface::SetRoundPanelLine3(int32_t referenceScore)
{
    WritePanelLine(4, FormatGameText(44, referenceScore));
}
