/*
 * Lists the ".sav" files of the save folder and keeps the rows of list menu 2 in step with the
 * files they stand for. FindSavedGames turns a folder into pairs of name and date, AddSavedGames
 * makes rows of them, and Show puts the rows into the list's lines. Rows count from 1 and m_files
 * from 0, so row r belongs to m_files[r - 1]; Add, Remove and Reset change the list and m_files
 * together to keep that true. Reset comes before a new listing, since Add appends.
 */
#include "screens/SavedGameList.h"

#include "core/CoreDebug.h"
#include "core/CoreFilePaths.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysListRows.h"
#include "plat/PlatFile.h"
#include "plat/PlatFileTime.h"
#include "screens/ScreenItems.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace
{
constexpr int16_t kListMenu = 2;
constexpr int16_t kLines = 11;
constexpr int16_t kCellPictureCode = 35;
constexpr int16_t kLineAlignmentCode = 26;
constexpr int16_t kShownRowCode = 8;
constexpr int16_t kHighlightField = 25;
constexpr int16_t kTextCode = 28;
constexpr int16_t kTextColourCode = 25;
constexpr std::string_view kExtension = ".sav";

// The first differing character decides, then the length: "a.sav" comes before "AB.sav" because
// '.' (46) is less than 'b' (98). Names that differ only in case fall back to the plain
// comparison, which puts "GAME.sav" before "game.sav", so two different names never count as
// equal. Only A to Z are folded; other bytes compare by their value.
bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : int(c); };
    const size_t common = std::min(a.size(), b.size());
    for (size_t at = 0; at < common; ++at)
    {
        const int left = lower(static_cast<unsigned char>(a[at]));
        const int right = lower(static_cast<unsigned char>(b[at]));
        if (left != right)
            return left < right;
    }
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}
} // namespace

std::string SavedGameFolder()
{
    char folder[CORE_MAX_PATH] = {};
    // The empty string is the sign of failure that FindSavedGames and DeleteSavedGame test before
    // they use the folder.
    if (!GetFolderPath(folder, CORE_FOLDER_SAVE, false) || folder[0] == 0)
        return std::string();
    if (!PlatFileExists(folder))
        PlatCreateFolders(folder);
    return folder;
}

std::string FormatSavedGameDate(const SPlatLocalTime& time)
{
    char text[64] = {};
    // The padding zero is an argument of its own: minute 5 prints "0" and 5, minute 12 prints ""
    // and 12.
    std::snprintf(text, sizeof text, " %d/%d/%d  %d:%s%d", time.month, time.day, time.year,
                  time.hour, time.minute < 10 ? "0" : "", time.minute);
    return text;
}

std::vector<SSavedGame> FindSavedGames(const std::string& folder)
{
    std::vector<SSavedGame> games;
    std::vector<std::string> names;
    // A folder that cannot be listed gives the same empty result as a folder without saved games.
    if (folder.empty() || !PlatListFolder(folder, names))
        return games;
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    for (const std::string& name : names)
    {
        // The length test drops a file named just ".sav" and keeps the subtraction below from
        // wrapping around. The comparison minds case, so "A.SAV" is passed over.
        if (name.size() <= kExtension.size() ||
            std::string_view(name).substr(name.size() - kExtension.size()) != kExtension)
            continue;
        // A folder named "Something.sav" is no saved game.
        const std::string path = PlatJoinPath(folder, name);
        // With an error_code, is_regular_file answers false instead of throwing, so a file that
        // went away after the listing is skipped.
        std::error_code error;
        SPlatLocalTime written;
        if (!std::filesystem::is_regular_file(path, error) ||
            !PlatFileWrittenLocalTime(path, &written))
            continue;
        games.push_back({name, FormatSavedGameDate(written)});
    }
    return games;
}

void CSavedGameRows::Reset()
{
    for (int16_t line = 1; line <= kLines; ++line)
    {
        SetMenuItemStateValue(kListMenu, line, kCellPictureCode, int16_t(2 * line + 1), 0);
        SetMenuItemStateValue(kListMenu, line, kCellPictureCode, NameCellPicture(line), 1);
    }
    // The list's rows and m_files must be emptied together, or FileName would answer with files of
    // the earlier listing.
    ClearListRows(kListMenu, -1);
    ShowChosenRowsIn(kListMenu, kLines);
    m_files.clear();
}

int16_t CSavedGameRows::NameCellPicture(int16_t line)
{
    return int16_t(2 * line + 2);
}

bool CSavedGameRows::Add(const std::string& date, const std::string& label,
                         const std::string& fileName)
{
    int16_t alignment = 0;
    GetMenuAttribute(kListMenu, 1, kLineAlignmentCode, &alignment);
    uint32_t colour = 0;
    GetMenuItemValue(kListMenu, 1, kTextColourCode, &colour);
    MenuListRow row;
    InitListRow(&row);
    row.m_owner = kListMenu;
    row.m_rowAlign = alignment;
    // The rows take the lines' own text colour.
    row.m_rowColor = colour;
    // snprintf cuts a text that is too long for its cell; the whole file name lives on in m_files.
    std::snprintf(row.m_cellText[0], GUISYS_CELL_TEXT_SIZE, "%s", date.c_str());
    std::snprintf(row.m_cellText[1], GUISYS_CELL_TEXT_SIZE, "%s", label.c_str());
    // m_files grows only after the list has taken the row. A refused row therefore leaves the
    // numbering in step.
    if (!AddListRow(&row))
    {
        CoreDebugPrint("Error initializing list.");
        return false;
    }
    m_files.push_back(fileName);
    return true;
}

void CSavedGameRows::AddSavedGames(const std::vector<SSavedGame>& games)
{
    for (const SSavedGame& game : games)
        Add(game.date, " " + game.fileName, game.fileName);
}

void CSavedGameRows::Show()
{
    FillListItems(kListMenu, kLines);
}

int16_t CSavedGameRows::RowOfLine(int16_t line) const
{
    int16_t row = 0;
    if (line < 1 || line > kLines || !GetMenuAttribute(kListMenu, line, kShownRowCode, &row))
        return 0;
    // A row number beyond the known files becomes 0, the same answer as for an empty line.
    return row >= 1 && row <= Count() ? row : int16_t(0);
}

std::string CSavedGameRows::Label(int16_t row) const
{
    char text[GUISYS_CELL_TEXT_SIZE] = {};
    int16_t value = 0;
    if (row < 1 || !GetListRowCell(kListMenu, row, kTextCode, &value, 1, text, sizeof text))
        return std::string();
    return text;
}

void CSavedGameRows::SetLabel(int16_t row, const char* text)
{
    SetListRowCell(kListMenu, row, kTextCode, 0, 1, text);
}

std::string CSavedGameRows::FileName(int16_t row) const
{
    return row >= 1 && row <= Count() ? m_files[size_t(row - 1)] : std::string();
}

void CSavedGameRows::Highlight(int16_t row, bool on)
{
    // Row 0, which RowOfLine gives for a line without a row, is passed over here, so callers need
    // not test for it.
    if (row >= 1)
        SetListRowField(kListMenu, row, kHighlightField, on ? 1 : 0, nullptr);
}

void CSavedGameRows::Remove(int16_t row)
{
    if (row < 1 || row > Count())
        return;
    RemoveListRow(kListMenu, row);
    // The files behind the removed one move up: after row 2 goes, the file of row 3 is found at
    // row 2. A row number held from before the call no longer fits.
    m_files.erase(m_files.begin() + (row - 1));
}

void CSavedGameRows::DeleteSavedGame(int16_t row)
{
    // The name has to be fetched before Remove erases it from m_files.
    const std::string file = FileName(row);
    const std::string folder = SavedGameFolder();
    if (!file.empty() && !folder.empty())
        std::remove(PlatJoinPath(folder, file).c_str());
    Remove(row);
    Show();
}
