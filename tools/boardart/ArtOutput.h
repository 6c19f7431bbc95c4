#pragma once

// Where the pictures go and the contact sheets that show them: the program folder's "Graphics",
// "Menu" and "Data" folders, and a sheet folder in the build tree. A grid sheet shows every entry
// of a file side by side; a board sheet shows a file's entries where the game draws them, on the
// wood board.

#include <string>
#include <vector>

enum class EArtOverlay
{
    PerCell,   // entry k x 225 + cell at its place in the cell, a different code on each cell
    Face,      // the row's face of code k centred on the upright cell
    Highlight, // entry = cell at its own place, on every other cell
    UprightHighlight,
    Geometry, // a marker at each entry's position
    UprightGeometry,
};

struct CArtSheet
{
    std::string graFile;
    std::string pngFile;
    EArtOverlay overlay = EArtOverlay::PerCell;
};

struct CArtOutput
{
    std::string programFolder;
    std::string sheetFolder;
    std::vector<CArtSheet> gridSheets;
    std::vector<CArtSheet> boardSheets;

    std::string Graphics(const std::string& file) const
    {
        return programFolder + "/Graphics/" + file;
    }
    std::string Sheet(const std::string& graFile, const std::string& suffix = "") const;
    void AddGridSheet(const std::string& graFile)
    {
        gridSheets.push_back({graFile, Sheet(graFile)});
    }
    void AddBoardSheet(const std::string& graFile, EArtOverlay overlay)
    {
        boardSheets.push_back({graFile, Sheet(graFile, "_board"), overlay});
    }
};

// Writes every sheet of the output; throws when a file does not read back.
void WriteArtSheets(const CArtOutput& output);
