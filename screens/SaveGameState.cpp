/*
 * Lists the saved games with a row for a new one, and writes the current game to the file picked
 * or named there. Process leads from choosing a row to SaveTo, which either goes straight to
 * WriteSave or asks in a message box first. The question is answered in a later frame, so
 * m_targetPath and m_popup carry the save across. While m_popup is set, Process acts on nothing
 * but the box.
 */
#include "screens/SaveGameState.h"

#include "core/CoreStateMachine.h"
#include "game/GameTexts.h"
#include "game/OrvexGameEventHandler.h"
#include "game/SavedGameProblems.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysDrawWrappers.h"
#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysTextEdit.h"
#include "plat/PlatFile.h"
#include "screens/FileNameEntry.h"
#include "screens/InterfaceStateIds.h"
#include "screens/Popup.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

#include <cerrno>

namespace
{
constexpr int16_t kListMenu = 2;
constexpr int16_t kLines = 11;
constexpr int16_t kEntryMenu = 3;
constexpr int16_t kEntryItem = 1;
constexpr int16_t kNameLength = 35;
constexpr int16_t kButtonMenu = 4;
constexpr int16_t kBackItem = 15;
constexpr int16_t kSaveItem = 16;
constexpr uint8_t kDeleteScanCode = 0x53;
constexpr uint8_t kEnter = 13;
constexpr uint32_t kNewGameText = 17;
constexpr uint32_t kSaveOverText = 35;
constexpr const char* kSaveFailedText = "The game could not be saved.";
constexpr const char* kExtension = ".sav";

std::string WithoutExtension(const std::string& name)
{
    // "a.sav" gives "a"; "a.SAV" stays whole, since case counts.
    const size_t length = std::char_traits<char>::length(kExtension);
    return name.size() >= length && name.compare(name.size() - length, length, kExtension) == 0
               ? name.substr(0, name.size() - length)
               : name;
}
} // namespace

bool IsValidSaveName(const char* name)
{
    if (!name || !*name)
        return false;
    for (const char* c = name; *c; ++c)
    {
        // The dot and the path separators are refused, so a name can neither bring its own
        // extension nor lead to another folder.
        const bool letterOrDigit =
            (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (!letterOrDigit && *c != '_' && *c != '-' && *c != ' ')
            return false;
    }
    return true;
}

CInterfaceSaveGameState::CInterfaceSaveGameState()
    : CMenuScreenState(INTERFACE_SAVE_GAME, "Save.mnu")
{
}

void CInterfaceSaveGameState::Enter(CCoreStateTransition*)
{
    ShowScreenMenu();
    m_rows.Reset();
    m_rows.AddSavedGames(FindSavedGames(SavedGameFolder()));
    m_rows.Add(" ", GetGameText(kNewGameText), "");
    m_rows.Show();
    m_chosenName.clear();
    // -1 is no choice, 0 the open name entry, and above 0 the row of a listed game.
    m_chosenRow = -1;
    m_saveAvailable = false;
    m_popup = 0;
    SetCaretColor(UINT32_MAX);
    ProcessMenus();
}

std::string CInterfaceSaveGameState::TypedName() const
{
    char name[kNameLength + 1] = {};
    GetMenuItemText(kEntryMenu, kEntryItem, name, sizeof name);
    return name;
}

void CInterfaceSaveGameState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    if (m_popup)
    {
        const int32_t button = PopupResult(m_menuId, m_itemId);
        if (button != 0)
        {
            const int32_t asked = m_popup;
            // Cleared before WriteSave, which may open the failure box and set it to 5; clearing
            // it afterwards would lose that box.
            m_popup = 0;
            ForgetItem();
            // Only Yes to the question saves; No, and OK under a failure text, just close the box.
            if (asked == 1 && button == 1)
                WriteSave(machine);
        }
        return;
    }
    if (m_menuId == kEntryMenu && CharacterTyped() == kEnter && m_saveAvailable)
    {
        SaveTo(PlatJoinPath(SavedGameFolder(), TypedName() + kExtension), machine);
        EndTextEdit();
        ForgetItem();
        return;
    }
    // Above 0 only, so that Delete pressed during name entry, row 0, removes no game.
    if (KeyWentDown() == kDeleteScanCode && m_chosenRow > 0)
        DeleteChosenGame();
    if (LeftButtonReleased())
    {
        if (m_menuId == kListMenu && m_itemId >= 1 && m_itemId <= kLines)
            ChooseRow(m_itemId);
        else if (m_menuId == kButtonMenu && m_itemId == kBackItem)
        {
            PlayScreenSound("PopupButton");
            EndTextEdit();
            machine->RequestTransition(-1, CORE_TRANSITION_POP);
        }
        else if (m_menuId == kButtonMenu && m_itemId == kSaveItem && m_saveAvailable)
        {
            PlayScreenSound("PopupButton");
            // A row above 0 has a label that is not empty, which ChooseRow sees to, so substr(1)
            // cannot throw.
            if (m_chosenRow > 0)
            {
                // The file listed, not a path formed again from the entry: a long name would
                // be cut to the entry's length there and name another file.
                SetMenuItemText(
                    kEntryMenu, kEntryItem,
                    WithoutExtension(m_chosenName.substr(1)).substr(0, kNameLength).c_str());
                SaveTo(PlatJoinPath(SavedGameFolder(), m_rows.FileName(m_chosenRow)), machine);
            }
            else
            {
                SaveTo(PlatJoinPath(SavedGameFolder(), TypedName() + kExtension), machine);
                EndTextEdit();
            }
        }
        ForgetItem();
    }
    // Checked again as the name is typed; for a listed game the value set in ChooseRow stands.
    if (m_chosenRow == 0)
        m_saveAvailable = IsValidSaveName(TypedName().c_str());
}

void CInterfaceSaveGameState::ChooseRow(int16_t line)
{
    // The old row is unmarked before the new one is marked, so a second click on the same row
    // leaves it marked.
    if (m_chosenRow > 0)
        m_rows.Highlight(m_chosenRow, false);
    const int16_t row = m_rows.RowOfLine(line);
    m_chosenRow = row;
    m_chosenName = row > 0 ? m_rows.Label(row) : std::string();
    if (row > 0 && m_chosenName == GetGameText(kNewGameText))
        OpenNameEntry(line);
    else if (!m_chosenName.empty())
    {
        m_rows.Highlight(row, true);
        m_saveAvailable = true;
    }
    else
    {
        CloseNameEntry();
        m_saveAvailable = false;
        m_chosenRow = -1;
    }
}

void CInterfaceSaveGameState::OpenNameEntry(int16_t line)
{
    SetMenuItemText(kEntryMenu, kEntryItem, "");
    // Needs the real row number, so it must come before m_chosenRow becomes 0 below.
    m_rows.SetLabel(m_chosenRow, "");
    const int16_t cell = CSavedGameRows::NameCellPicture(line);
    SetMenuAttribute(kEntryMenu, 0, 1, cell);
    SetMenuAttribute(kEntryMenu, kEntryItem, 7, cell);
    int16_t area = 0;
    GetMenuAttribute(kEntryMenu, kEntryItem, 20, &area);
    ShowItem(kEntryMenu, 0, true);
    // A limit above kNameLength would let TypedName cut the name, as its buffer holds just that
    // many characters and the end.
    BeginTextEdit(kEntryMenu, kEntryItem, -1, kNameLength, GetGraphicWidth(cell, area, -1), nullptr,
                  IsFileNameChar);
    m_chosenRow = 0;
    m_saveAvailable = false;
}

void CInterfaceSaveGameState::CloseNameEntry()
{
    SetMenuItemText(kEntryMenu, kEntryItem, "");
    ShowItem(kEntryMenu, 0, false);
    EndTextEdit();
}

void CInterfaceSaveGameState::DeleteChosenGame()
{
    // The row number stops being valid with the deletion, so the mark is cleared first and the
    // choice is reset after.
    m_rows.Highlight(m_chosenRow, false);
    EndTextEdit();
    ShowItem(kEntryMenu, 0, false);
    m_rows.DeleteSavedGame(m_chosenRow);
    m_saveAvailable = false;
    m_chosenRow = -1;
    m_chosenName.clear();
}

void CInterfaceSaveGameState::SaveTo(const std::string& path, CCoreStateMachine* machine)
{
    // Kept for WriteSave, which may run only after the question is answered.
    m_targetPath = path;
    ShowItem(kEntryMenu, 0, false);
    if (!PlatFileExists(path))
    {
        WriteSave(machine);
        return;
    }
    ShowPopup(1, 3, GetGameText(kSaveOverText).c_str(), 1, 0, kPopupKeepPlace, kPopupKeepPlace);
    m_popup = 1;
}

void CInterfaceSaveGameState::WriteSave(CCoreStateMachine* machine)
{
    COrvexGameEventHandler* game = ScreenGameHandler();
    if (SavedGameFolder().empty() || !game)
    {
        ShowFailure(kSaveFailedText);
        return;
    }
    if (!game->SaveGameBlock(m_targetPath.c_str()))
    {
        // Read at once, before the string work below can change it.
        const int error = errno;
        ShowFailure(std::string(kSaveFailedText) + " " +
                    DescribeUnwrittenSavedGame(m_targetPath, error));
        return;
    }
    // Success goes on to the game, while Back pops to the screen before.
    machine->RequestTransition(INTERFACE_GAME, CORE_TRANSITION_CHANGE);
}

void CInterfaceSaveGameState::ShowFailure(const std::string& text)
{
    // OK is the sole button; m_popup takes 5 so that Process waits for it, and the screen stays
    // open for another try.
    ShowPopup(5, 0, text.c_str(), 1, 0, kPopupKeepPlace, kPopupKeepPlace);
    m_popup = 5;
}

void CInterfaceSaveGameState::Exit(CCoreStateMachine* machine)
{
    // The Back button has already ended the edit, so this call can be the second.
    EndTextEdit();
    m_rows.Reset();
    CloseStateMenu(machine);
}
