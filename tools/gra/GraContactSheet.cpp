/*
 * Lays the graphics out in rows and draws the sheet in two stages. The first loop loads every
 * graphic and fixes its cell, because the sheet's height must be known before it is created. The
 * pictures are then drawn on an engine surface, whose pixels are copied into a cairo image that
 * receives the labels and is written as PNG. The cells only point at the graphics, which a vector
 * owns until the function ends.
 */
#include "tools/gra/GraContactSheet.h"

#include "core/CoreBlitter.h"
#include "core/CoreGraphic.h"
#include "core/CoreResourceFile.h"
#include "tools/gra/GraDrawing.h"
#include "tools/gra/GraPng.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
constexpr int32_t MARGIN = 8;
// Height of the strip above each picture that holds its text.
constexpr int32_t LABEL = 14;
constexpr int32_t SHEET_WIDTH = 1024;

// One place on the sheet. The graphic is borrowed, and x and y are the corner of the label strip,
// so the picture itself begins LABEL pixels lower.
struct CCell
{
    int32_t index;
    CCoreGraphic* graphic;
    int32_t x, y;
};

// Gives the size and format for a label, such as "64x32 565". A format class without a case here
// shows as "?".
std::string Describe(const CCoreGraphicHeader& header)
{
    const char* format = "?";
    switch (CoreFormatClass(header.format))
    {
    case ECoreFormatClass::Bits32:
        format = "32";
        break;
    case ECoreFormatClass::Bits24:
        format = "24";
        break;
    case ECoreFormatClass::Bits24A:
        format = "24A";
        break;
    case ECoreFormatClass::Bits565:
        format = "565";
        break;
    case ECoreFormatClass::Bits555:
        format = header.format.alphaMask ? "555a" : "555";
        break;
    case ECoreFormatClass::Bits8:
        format = "8";
        break;
    default:
        break;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%dx%d %s", header.width, header.height, format);
    return text;
}
} // namespace

void WriteGraContactSheet(const std::string& graFile, const std::string& pngFile)
{
    CCoreResourceFile file;
    if (!file.Open(graFile.c_str()))
        throw std::runtime_error("cannot read " + graFile);
    uint32_t count = 0;
    // The engine allocated the array, so it goes back through CoreFree and not through delete[].
    std::unique_ptr<uint32_t[], void (*)(void*)> indices(
        file.GetResourceIndices(int32_t(CORE_RESOURCE_GRA2), &count), CoreFree);
    // Holding pointers keeps each graphic at its address while the vector grows, which the raw
    // pointers in the cells depend on.
    std::vector<std::unique_ptr<CCoreGraphic>> graphics;
    std::vector<CCell> cells;
    int32_t x = MARGIN, y = MARGIN, rowHeight = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto graphic = std::make_unique<CCoreGraphic>();
        if (!graphic->LoadFromResource(&file, int32_t(indices[i])))
            throw std::runtime_error(graFile + ": entry " + std::to_string(indices[i]) +
                                     " does not load");
        // A narrow picture still takes 72 pixels, which leaves its label some room before the next
        // cell.
        const int32_t width = std::max<int32_t>(graphic->GetHeader().width, 72);
        const int32_t height = graphic->GetHeader().height + LABEL;
        // Three pictures 500 wide: the first puts x at 516, the second ends exactly at 516 + 500 +
        // 8 = 1024 and still fits, the third starts a new row. The test on x keeps a picture wider
        // than the sheet from leaving an empty row above it.
        if (x + width + MARGIN > SHEET_WIDTH && x > MARGIN)
        {
            x = MARGIN;
            y += rowHeight + MARGIN;
            rowHeight = 0;
        }
        cells.push_back({int32_t(indices[i]), graphic.get(), x, y});
        x += width + MARGIN;
        rowHeight = std::max(rowHeight, height);
        graphics.push_back(std::move(graphic));
    }
    const int32_t sheetHeight = std::max(y + rowHeight + MARGIN, 2 * MARGIN);
    // A single picture gets a sheet of its own width: 200 pixels wide gives 8 + 200 + 8 = 216.
    // This also lets one very wide picture be shown whole.
    const int32_t sheetWidth = cells.size() == 1 ? std::max(x, 2 * MARGIN) : SHEET_WIDTH;
    // Create takes the size as int16_t, whose largest value is 32767.
    if (sheetHeight > 32766)
        throw std::runtime_error(graFile + ": too many pictures for one sheet");

    CCoreGraphic sheet;
    if (!sheet.Create(0, 0, int16_t(sheetWidth), int16_t(sheetHeight), &g_graArgb32,
                      CORE_SURFACE_DIRECTDRAW))
        throw std::runtime_error("cannot create the sheet");
    CCoreSurface* surface = sheet.GetSurface();
    sheet.Erase(nullptr, 0xFFFFFFFF);
    for (const CCell& cell : cells)
    {
        const int32_t w = cell.graphic->GetHeader().width, h = cell.graphic->GetHeader().height;
        // Squares of 8 pixels, cut at the picture's edge: a width of 12 gives one of 8 and one of
        // 4.
        for (int32_t cy = 0; cy < h; cy += 8)
            for (int32_t cx = 0; cx < w; cx += 8)
            {
                const CCoreRect square{cell.x + cx, cell.y + LABEL + cy,
                                       cell.x + std::min(cx + 8, w),
                                       cell.y + LABEL + std::min(cy + 8, h)};
                // Neighbours differ in the parity of (cx + cy) / 8: square (8, 0) gives 1 and is
                // dark, (8, 8) gives 2 and is light.
                surface->EraseSurface(&square, ((cx + cy) / 8) % 2 ? 0xFF999999 : 0xFFCCCCCC);
            }
        cell.graphic->Draw(surface, cell.x, cell.y + LABEL, nullptr, 1);
    }

    // RGB24 also uses four bytes a pixel and ignores the top one, so the engine's rows can be
    // copied unchanged.
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheetWidth, sheetHeight);
    const int32_t stride = cairo_image_surface_get_stride(image);
    uint8_t* data = cairo_image_surface_get_data(image);
    const uint8_t* pixels = surface->Lock(nullptr, 0);
    // Copied row by row, because cairo's stride and the surface's pitch may differ.
    for (int32_t row = 0; row < sheetHeight; ++row)
        std::memcpy(data + size_t(row) * stride, pixels + size_t(row) * surface->GetPitch(),
                    size_t(sheetWidth) * 4);
    surface->Unlock(nullptr);
    // Cairo must be told that its pixels were written directly before it draws on them again.
    cairo_surface_mark_dirty(image);
    cairo_t* cr = cairo_create(image);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    for (const CCell& cell : cells)
    {
        char label[64];
        std::snprintf(label, sizeof label, "#%d %s", cell.index,
                      Describe(cell.graphic->GetHeader()).c_str());
        // Cairo places text by its baseline, here 4 pixels above the picture.
        cairo_move_to(cr, cell.x, cell.y + LABEL - 4);
        cairo_show_text(cr, label);
    }
    cairo_destroy(cr);
    // Let go of the font caches the labels filled, so that a leak check sees nothing left.
    cairo_debug_reset_static_data();
    // Comes after the cairo reset, since cairo's font caches hold fontconfig objects.
    FcFini();
    // Caught only to release the image, then passed on to the caller.
    try
    {
        WriteGraPng(image, pngFile);
    }
    catch (const std::runtime_error&)
    {
        cairo_surface_destroy(image);
        throw;
    }
    cairo_surface_destroy(image);
}
