/*
 * Gathers the sessions of a search into a locked list and shows them as selectable menu rows. A
 * search calls Clear, then Add for what it finds, then Publish, and the screen takes its own copy
 * of the published list. FillSessionRows stores the session index and the compatibility in the row
 * itself, so a later click or join can be answered from the menu alone. The row text doubles as
 * the key that carries a selection from one search to the next.
 */
#include "screens/NetworkSessionList.h"

#include "core/CoreFormat.h"
#include "game/GameTexts.h"
#include "game/NetworkEngine.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "screens/NetworkSetupState.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

#include <cstring>

namespace
{
constexpr size_t kShownNameLength = 63;
// The same number as kRowColourValue, but this one is a field of a list row and the other a value
// of a menu item.
constexpr int16_t kSelectedField = 25;
constexpr int16_t kShownRowAttribute = 8;
constexpr int16_t kRowColourValue = 25;
// "This game was hosted by another version of Lexavant and cannot be joined."
constexpr uint32_t kIncompatibleText = 83;
} // namespace

std::string SFoundSession::RowText() const
{
    char text[GUISYS_ROW_TEXT_SIZE];
    // Three zeros mean the session gave no version. Otherwise a session "Duel" with 2, 1 and 3
    // reads "Duel      V2.1.3".
    if (m_major == 0 && m_minor == 0 && m_zone == 0)
        CoreFormat(text, sizeof text, "%s      V2.0-2.1", m_name.c_str());
    else
        CoreFormat(text, sizeof text, "%s      V%d.%d.%d", m_name.c_str(), int32_t(m_major),
                   int32_t(m_minor), int32_t(m_zone));
    return text;
}

void CNetworkSessionList::Clear()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_sessions.clear();
}

void CNetworkSessionList::Add(const CoreNetSessionSettings& session, int32_t index)
{
    SFoundSession found;
    found.m_name = NarrowText(session.name, CORENET_NAME_UNITS, kShownNameLength);
    found.m_index = index;
    found.m_major = session.userData[0];
    found.m_minor = session.userData[1];
    found.m_zone = session.userData[2];
    // Only the minor value is the key for duplicates: two sessions of one name with 2.1.0 and
    // 2.1.5 count as the same, and the first one reported stays.
    found.m_versionKey = found.m_minor;
    // Joining needs all three values to match, which is stricter than the duplicate test.
    found.m_compatible =
        found.m_major == m_major && found.m_minor == m_minor && found.m_zone == m_zone;
    // A maxNodes of 0 counts as no limit. A session with 4 of 4 nodes is left out, one with 3 of 4
    // is listed.
    if (!session.joinable || (session.maxNodes != 0 && session.currentNodes >= session.maxNodes))
        return;
    // The entry is built before the lock is taken, so the screen waits only for the duplicate
    // search and the insertion.
    std::lock_guard<std::mutex> hold(m_lock);
    for (const SFoundSession& listed : m_sessions)
        if (listed.m_name == found.m_name && listed.m_versionKey == found.m_versionKey)
            return;
    m_sessions.push_front(found);
}

void CNetworkSessionList::Publish()
{
    std::lock_guard<std::mutex> hold(m_lock);
    // This is a copy, so a following Clear leaves the screen's list whole until the next Publish.
    m_published.assign(m_sessions.begin(), m_sessions.end());
}

std::vector<SFoundSession> CNetworkSessionList::Copy() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_published;
}

CoreNetSessionSettings JoinableSessionCriteria()
{
    // Everything else stays zero. The copy below takes the size of the application field, so
    // kApplicationId must be at least that large.
    CoreNetSessionSettings criteria{};
    std::memcpy(criteria.application, CNetworkEngine::kApplicationId, sizeof criteria.application);
    criteria.joinable = 1;
    return criteria;
}

bool FillSessionRows(int16_t menu, int16_t lineCount, const std::vector<SFoundSession>& sessions,
                     const std::string& selectedText)
{
    uint32_t colour = 0;
    GetMenuItemValue(menu, 1, kRowColourValue, &colour);
    ClearListRows(menu, -1);
    bool selected = false;
    for (const SFoundSession& session : sessions)
    {
        MenuListRow row;
        InitListRow(&row);
        row.m_owner = menu;
        row.m_rowColor = colour;
        row.m_rowValue10 = int16_t(session.m_index);
        row.m_rowKey11 = session.m_compatible ? 1 : 0;
        const std::string text = session.RowText();
        std::strncpy(row.m_rowText, text.c_str(), sizeof row.m_rowText - 1);
        // Rows are matched by text because a session's index can differ from one search to the
        // next. An incompatible row is not selected again after a refresh.
        if (session.m_compatible && text == selectedText)
        {
            row.m_rowFlag25 = 1;
            selected = true;
        }
        AddListRow(&row);
    }
    // With fewer sessions than lines, the spare lines would otherwise keep their old text.
    for (int16_t line = 1; line <= lineCount; ++line)
        SetMenuItemText(menu, line, "");
    ShowChosenRowsIn(menu, lineCount);
    FillListItems(menu, lineCount);
    return selected;
}

std::unique_ptr<CNetworkSessionList> MakeSessionList()
{
    CNetworkEngine* network = ScreenNetworkEngine();
    return std::make_unique<CNetworkSessionList>(network ? network->GetMajorVersion() : 0,
                                                 network ? network->GetMinorVersion() : 0,
                                                 network ? network->GetZoneVersion() : 0);
}

bool SelectSessionRow(int16_t menu, int16_t line, std::string* selectedText, int32_t* index,
                      bool* compatible)
{
    // Row numbers start at 1, so 0 means the line shows no row. The outputs are then left
    // untouched.
    int16_t shown = 0;
    GetMenuAttribute(menu, line, kShownRowAttribute, &shown);
    MenuListRow* row = shown > 0 ? FindListRow(menu, shown) : nullptr;
    if (!row)
        return false;
    // Every row is cleared before one is marked, which keeps the selection single;
    // SelectedSessionIndex stops at the first marked row.
    for (int16_t n = 1; n <= CountListRows(menu); ++n)
        SetListRowField(menu, n, kSelectedField, 0, nullptr);
    SetListRowField(menu, shown, kSelectedField, 1, nullptr);
    *selectedText = row->m_rowText;
    *index = row->m_rowValue10;
    *compatible = row->m_rowKey11 == 1;
    return true;
}

void ChooseSessionRow(int16_t menu, int16_t line, int16_t joinItem, std::string* selectedText)
{
    int32_t index = -1;
    bool compatible = false;
    if (!SelectSessionRow(menu, line, selectedText, &index, &compatible))
        return;
    // An incompatible row stays selected and its text is kept; only the join button is hidden.
    ShowItem(menu, joinItem, compatible);
    PlayScreenSound("PopupButton");
    if (!compatible)
        ShowSetupPopup(5, GetGameText(kIncompatibleText).c_str());
}

// A click can also mark an incompatible row, and its index is returned like any other, so
// compatibility has to be settled before this is used to join.
int32_t SelectedSessionIndex(int16_t menu)
{
    for (int16_t n = 1; n <= CountListRows(menu); ++n)
        if (const MenuListRow* row = FindListRow(menu, n); row && row->m_rowFlag25)
            return row->m_rowValue10;
    return -1;
}
