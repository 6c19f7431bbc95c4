#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SPlatLocalTime;

// The saved games of the user's "Save" folder as the load and save screens list them: one row
// per file, the date of its last write in the first cell and " NAME.sav" in the second.

struct SSavedGame
{
    std::string fileName; // as on disk, with ".sav"
    std::string date;     // " 3/7/2002  9:05"
};

// The "Save" folder below the user home, made when missing; empty when there is none.
std::string SavedGameFolder();

// The regular files of the folder whose names end exactly in ".sav", by name without letter
// case.
std::vector<SSavedGame> FindSavedGames(const std::string& folder);

// Month/day/year and the hour without leading zeros, the minute with two digits.
std::string FormatSavedGameDate(const SPlatLocalTime& time);

// The eleven list lines of menu 2 and their rows. Each row remembers the file it was listed
// for, so that loading, saving over and deleting act on that very file, whatever its label
// (cut to its cell) says.
class CSavedGameRows
{
public:
    // The cell pictures of line i, 2i + 1 and 2i + 2, and no rows.
    void Reset();
    // A row; false (said on the debug output) when the list cannot take it.
    bool Add(const std::string& date, const std::string& label, const std::string& fileName);
    void AddSavedGames(const std::vector<SSavedGame>& games);
    // Shows the rows from the first.
    void Show();
    int16_t Count() const { return int16_t(m_files.size()); }
    // The row the list line shows, 0 when none.
    int16_t RowOfLine(int16_t line) const;
    std::string Label(int16_t row) const;
    void SetLabel(int16_t row, const char* text);
    // The file the row was listed for; empty for rows of no file.
    std::string FileName(int16_t row) const;
    void Highlight(int16_t row, bool on);
    void Remove(int16_t row);
    // The row's file deleted from the "Save" folder (none for a row of no file), the row
    // removed and the rows shown again.
    void DeleteSavedGame(int16_t row);
    // The picture of the name cell of the list line, the place of the save screen's name entry.
    static int16_t NameCellPicture(int16_t line);

private:
    std::vector<std::string> m_files;
};
