/*
 * Draws the finished picture files into PNG sheets for looking over. WriteArtSheets makes one
 * table scene for each of six board types, then the board sheets, then the contact sheets. The
 * scenes load entries back from the files and draw them through the engine onto a 32-bit surface,
 * which WritePng copies out. The picture files must therefore be complete before this runs, and an
 * entry that does not load ends the run with an exception.
 */
#include "tools/boardart/ArtOutput.h"

#include "core/CoreGraphic.h"
#include "core/CoreResourceFile.h"
#include "game/BoardGeometry.h"
#include "tools/gra/GraContactSheet.h"
#include "tools/gra/GraDrawing.h"
#include "tools/gra/GraPng.h"

#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

using namespace BoardGeometry;

std::string CArtOutput::Sheet(const std::string& graFile, const std::string& suffix) const
{
    // The parent folder goes into the name so that files of the same name in different folders do
    // not overwrite each other: "a/b/GB.gra" with suffix "_x" gives "b_GB_x.png" in the sheet
    // folder.
    const std::filesystem::path path(graFile);
    return sheetFolder + "/" + path.parent_path().filename().string() + "_" + path.stem().string() +
           suffix + ".png";
}

namespace
{
// A face file's face of the code sized for the upright row.
int32_t RowFaceEntry(int32_t row, int32_t code)
{
    // Each row has 27 faces, and the rows start after a first block of 27 that is not used here.
    // Row 0 starts at entry 27; row 7 with code 2 is 27 * 8 + 2 = 218.
    return 27 * (row + 1) + code;
}

// Entry of the file drawn at its own position (x = CORE_GRAPHIC_UNSET) or centred on (x, y).
void DrawEntry(const std::string& graFile, CCoreResourceFile& file, int32_t entry, CCoreSurface* to,
               int32_t x, int32_t y)
{
    // The unset x is passed on to Draw, which then takes the position stored with the graphic.
    // Otherwise half the size is taken off, rounded down: a picture 41 wide centred on x = 100
    // starts at 80.
    CCoreGraphic graphic;
    if (!graphic.LoadFromResource(&file, entry))
        throw std::runtime_error(graFile + ": entry " + std::to_string(entry) + " does not load");
    if (x == CORE_GRAPHIC_UNSET)
        graphic.Draw(to, x, y, nullptr, 1);
    else
        graphic.Draw(to, x - graphic.GetHeader().width / 2, y - graphic.GetHeader().height / 2,
                     nullptr, 1);
}

// A per-cell tile picture, whose position is its place inside the cell.
void DrawTileInCell(const std::string& graFile, CCoreResourceFile& file, int32_t entry,
                    CCoreSurface* to, const CBoardBox& cell)
{
    CCoreGraphic graphic;
    if (!graphic.LoadFromResource(&file, entry))
        throw std::runtime_error(graFile + ": entry " + std::to_string(entry) + " does not load");
    // The stored position is relative to the cell, so the cell's corner has to be added; drawn
    // like a board entry, the tile would land near the screen's corner.
    graphic.Draw(to, cell.x + graphic.GetHeader().x, cell.y + graphic.GetHeader().y, nullptr, 1);
}

void Open(CCoreResourceFile& file, const std::string& path)
{
    if (!file.Open(path.c_str()))
        throw std::runtime_error("cannot read " + path);
}

void WritePng(CCoreSurface* surface, int32_t width, int32_t height, const std::string& png)
{
    // RGB24 ignores the top byte of each pixel, so whatever alpha the drawing left behind does not
    // show in the PNG. The surface must have 32-bit pixels and be at least width by height.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    uint8_t* data = cairo_image_surface_get_data(image);
    const uint8_t* pixels = surface->Lock(nullptr, 0);
    // Rows are copied one at a time because the two surfaces may pad their rows differently.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(data + size_t(y) * cairo_image_surface_get_stride(image),
                    pixels + size_t(y) * surface->GetPitch(), size_t(width) * 4);
    surface->Unlock(nullptr);
    cairo_surface_mark_dirty(image);
    try
    {
        WriteGraPng(image, png);
    }
    catch (const std::runtime_error&)
    {
        // The image has to be freed before the exception travels on, as nothing else owns it.
        cairo_surface_destroy(image);
        throw;
    }
    cairo_surface_destroy(image);
}

// The whole play surface as a player sees it on one board type: background, board, a position
// of earlier (gold) and this turn's tiles with a blank, a highlight, the typing arrow, the rack
// and the pointer, all drawn through the engine from the files.
void WriteTableSheet(const CArtOutput& output, int32_t type, bool light, int32_t background)
{
    // Odd types stand upright, even types lie flat; this picks the highlight and tile files and
    // the cell boxes below.
    const bool upright = type % 2;
    CCoreGraphic screen;
    if (!screen.Create(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, &g_graArgb32, CORE_SURFACE_DIRECTDRAW))
        throw std::runtime_error("cannot create a sheet");
    CCoreSurface* surface = screen.GetSurface();
    screen.Erase(nullptr, 0xFF202020);
    const auto open = [&](CCoreResourceFile& file, const char* name)
    { Open(file, output.Graphics(name)); };
    CCoreResourceFile backgrounds, boards, earlier, current, blanks, faces, earlierFaces,
        blankFaces, rack, highlights, arrows, pointer;
    open(backgrounds, "Background.gra");
    open(boards, "Board.gra");
    // The order of drawing is the order of layers: each later picture covers the earlier ones,
    // from the background up to the pointer.
    DrawEntry("Background.gra", backgrounds, background, surface, CORE_GRAPHIC_UNSET, 0);
    DrawEntry("Board.gra", boards, type, surface, CORE_GRAPHIC_UNSET, 0);
    open(highlights, upright ? "Highlight_Board_Upright.gra" : "Highlight_Board.gra");
    // Highlights are stored one per cell, row by row, so this is row 5, column 11, counted from 0.
    // None of the words below covers that cell.
    DrawEntry("highlights", highlights, 5 * CELLS + 11, surface, CORE_GRAPHIC_UNSET, 0);
    open(earlier, "GB.gra");
    open(current, light ? "WB.gra" : "WB_Dark.gra");
    open(blanks, light ? "WR.gra" : "WR_Dark.gra");
    open(faces, light ? "Upright_Light.gra" : "Upright_Dark.gra");
    open(earlierFaces, "Upright_Gold.gra");
    open(blankFaces, light ? "Upright_Light_Blank.gra" : "Upright_Dark_Blank.gra");
    struct CWord
    {
        int32_t row, col;
        bool across, now;
        const char* letters; // lower case a tile, upper case a blank
    };
    // The words cross at (7, 10) on 't' and at (11, 10) on 's', and those cells are drawn twice.
    // The last word comes later in the list, so its 's' covers the gold one.
    static const CWord words[] = {{7, 3, true, false, "lexavant"},
                                  {7, 10, false, false, "tiles"},
                                  {11, 6, true, true, "zOnEs"}};
    for (const CWord& word : words)
        for (int32_t i = 0; word.letters[i]; ++i)
        {
            const int32_t row = word.row + (word.across ? 0 : i);
            const int32_t col = word.col + (word.across ? i : 0);
            const char letter = word.letters[i];
            // A capital picks the blank files whatever the word's turn, and both cases give the
            // same code: 'O' and 'o' are 14.
            const bool blank = letter >= 'A' && letter <= 'Z';
            const int32_t code = (blank ? letter - 'A' : letter - 'a');
            // Upright faces are stored per row and centred on the cell. Flat tiles are stored per
            // cell, a whole board of entries for each code, so 'n' (13) starts after 13 * CELLS *
            // CELLS entries.
            if (upright)
            {
                const CBoardBox box = UprightCellBox(row, col);
                DrawEntry("faces",
                          blank      ? blankFaces
                          : word.now ? faces
                                     : earlierFaces,
                          RowFaceEntry(row, code), surface, box.x + box.width / 2,
                          box.y + box.height / 2);
            }
            else
                DrawTileInCell("tiles",
                               blank      ? blanks
                               : word.now ? current
                                          : earlier,
                               code * CELLS * CELLS + row * CELLS + col, surface,
                               FlatCellBox(row, col));
        }
    open(arrows, "WordCursor_Board.gra");
    // The cell just right of "lexavant", which ends in column 10.
    const CBoardBox typing = CellBox(upright, 7, 11);
    DrawEntry("arrows", arrows, 1, surface, typing.x + typing.width / 2,
              typing.y + typing.height / 2);
    open(rack, light ? "WBRack.gra" : "WBRack_Dark.gra");
    const char* tiles = "reti[ns";
    for (int32_t slot = 1; slot <= 7; ++slot)
    {
        // '[' stands for code 26, the one after 'z'; subtracting 'a' from it would give -6.
        const int32_t code = tiles[slot - 1] == '[' ? 26 : tiles[slot - 1] - 'a';
        CCoreGraphic tile;
        // The rack file holds two entries per code and the odd one is taken: 'r' (17) is entry 35,
        // '[' is entry 53.
        if (!tile.LoadFromResource(&rack, 2 * code + 1))
            throw std::runtime_error("rack entry does not load");
        // Slots count from 1, so the first tile lies one pitch right of RACK_X.
        tile.Draw(surface, RACK_X + RACK_PITCH * slot, RACK_Y, nullptr, 1);
    }
    open(pointer, "cursor.gra");
    CCoreGraphic arrow;
    if (!arrow.LoadFromResource(&pointer, 0))
        throw std::runtime_error("cursor.gra does not load");
    // Drawn last to lie on top, at an offset from the corner of the third rack tile.
    arrow.Draw(surface, RACK_X + RACK_PITCH * 3 + 25, RACK_Y + 20, nullptr, 1);
    WritePng(surface, SCREEN_WIDTH, SCREEN_HEIGHT,
             output.sheetFolder + "/Table_Type" + std::to_string(type) + ".png");
}

// A cross at every entry's position: red for the corners, blue for the row lines.
void DrawMarkers(const std::string& graFile, CCoreResourceFile& file, CCoreSurface* surface)
{
    // Only the position in each entry's header is used; the entry's own picture is not drawn.
    for (int32_t entry = 0; entry < file.GetEntryCount(); ++entry)
    {
        CCoreGraphic marker;
        if (!marker.LoadFromResource(&file, entry))
            throw std::runtime_error(graFile + ": entry " + std::to_string(entry) +
                                     " does not load");
        const CCoreGraphicHeader& h = marker.GetHeader();
        // Six pixels to either side of the position plus the position itself: with the right and
        // bottom edges exclusive, each bar is 13 by 1 and the cross is centred.
        const CCoreRect across{h.x - 6, h.y, h.x + 7, h.y + 1};
        const CCoreRect down{h.x, h.y - 6, h.x + 1, h.y + 7};
        const uint32_t colour = entry < 4 ? 0xFFFF2020 : 0xFF2060FF;
        surface->EraseSurface(&across, colour);
        surface->EraseSurface(&down, colour);
    }
}

// Per-cell pictures with a different code on each cell, faces centred on the upright cells, or
// the highlights of every other cell.
void DrawCells(const CArtSheet& sheet, CCoreResourceFile& file, CCoreSurface* surface)
{
    for (int32_t row = 0; row < CELLS; ++row)
        for (int32_t col = 0; col < CELLS; ++col)
        {
            // The code runs on from cell to cell and starts again after 27, so one sheet shows
            // many different pictures: cell 30 shows code 3.
            const int32_t cell = row * CELLS + col, code = cell % 27;
            if (sheet.overlay == EArtOverlay::PerCell)
                DrawTileInCell(sheet.graFile, file, code * CELLS * CELLS + cell, surface,
                               FlatCellBox(row, col));
            else if (sheet.overlay == EArtOverlay::Face)
            {
                const CBoardBox box = UprightCellBox(row, col);
                DrawEntry(sheet.graFile, file, RowFaceEntry(row, code), surface,
                          box.x + box.width / 2, box.y + box.height / 2);
            }
            else if ((row + col) % 2 == 0)
                DrawEntry(sheet.graFile, file, cell, surface, CORE_GRAPHIC_UNSET, 0);
        }
}

// The file's entries over the wood board, drawn through the engine as the board draws them.
void WriteBoardSheet(const CArtOutput& output, const CArtSheet& sheet)
{
    // The overlay alone decides which board lies underneath. A new upright overlay must be added
    // here, or its entries are drawn over the flat board.
    const bool upright = sheet.overlay == EArtOverlay::Face ||
                         sheet.overlay == EArtOverlay::UprightHighlight ||
                         sheet.overlay == EArtOverlay::UprightGeometry;
    CCoreGraphic screen;
    if (!screen.Create(0, 0, GAME_LAYER_WIDTH, GAME_LAYER_HEIGHT, &g_graArgb32,
                       CORE_SURFACE_DIRECTDRAW))
        throw std::runtime_error("cannot create a sheet");
    CCoreSurface* surface = screen.GetSurface();
    screen.Erase(nullptr, 0xFF406048);
    CCoreResourceFile boards, file;
    Open(boards, output.Graphics("Board.gra"));
    Open(file, sheet.graFile);
    // Entry 0 is the flat board and entry 1 the upright one, in line with the odd and even types
    // of the table sheets.
    DrawEntry("Board.gra", boards, upright ? 1 : 0, surface, CORE_GRAPHIC_UNSET, 0);
    if (sheet.overlay == EArtOverlay::Geometry || sheet.overlay == EArtOverlay::UprightGeometry)
        DrawMarkers(sheet.graFile, file, surface);
    else
        DrawCells(sheet, file, surface);
    WritePng(surface, GAME_LAYER_WIDTH, GAME_LAYER_HEIGHT, sheet.pngFile);
}
} // namespace

void WriteArtSheets(const CArtOutput& output)
{
    // The folder must exist before the first sheet is written; one that is already there is no
    // error.
    std::filesystem::create_directories(output.sheetFolder);
    // Types 2 and 5 get the dark tiles, so dark is shown once flat and once upright. Each type is
    // paired with the background of the same number.
    for (int32_t type = 0; type < 6; ++type)
        WriteTableSheet(output, type, type % 3 != 2, type);
    for (const CArtSheet& sheet : output.boardSheets)
        WriteBoardSheet(output, sheet);
    for (const CArtSheet& sheet : output.gridSheets)
        WriteGraContactSheet(sheet.graFile, sheet.pngFile);
}
