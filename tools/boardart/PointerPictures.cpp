/*
 * Lays the pointer shapes as cairo paths and stores the finished pictures in one graphics file.
 * The shape functions only build an outline; Pointer paints it twice, first as a shadow and then
 * as the body.
 */
#include "tools/boardart/PointerPictures.h"

#include "tools/boardart/ArtCanvas.h"
#include "tools/boardart/ArtFile.h"

namespace
{
void Arrow(cairo_t* cr)
{
    static const double points[][2] = {{1, 1},       {1, 17},     {5, 13.2},   {8, 19.5},
                                       {10.6, 18.4}, {7.7, 12.3}, {12.8, 12.3}};
    cairo_new_path(cr);
    for (const auto& point : points)
        cairo_line_to(cr, point[0], point[1]);
    cairo_close_path(cr);
}

void Hourglass(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 2, 1.5);
    cairo_line_to(cr, 14, 1.5);
    cairo_curve_to(cr, 14, 7, 9.5, 9, 9.5, 11);
    cairo_curve_to(cr, 9.5, 13, 14, 15, 14, 20.5);
    cairo_line_to(cr, 2, 20.5);
    cairo_curve_to(cr, 2, 15, 6.5, 13, 6.5, 11);
    cairo_curve_to(cr, 6.5, 9, 2, 7, 2, 1.5);
    cairo_close_path(cr);
}

// The size must leave room for the shadow, which lies one pixel further right and down than the
// shape: the hourglass ends at 14 x 20.5 and its shadow at 15 x 21.5, inside 16 x 22.
std::unique_ptr<CCoreGraphic> Pointer(const CDescriptionSection& look, void (*shape)(cairo_t*),
                                      int32_t width, int32_t height)
{
    CArtCanvas canvas(width, height);
    cairo_t* cr = canvas.Cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_save(cr);
    cairo_translate(cr, 1, 1);
    shape(cr);
    ArtSetColour(cr, look.Colour("shadow"));
    cairo_fill(cr);
    cairo_restore(cr);
    // Filling the shadow used up the path, so it is laid again without the offset. The preserving
    // fill then keeps it for the outline.
    shape(cr);
    ArtSetColour(cr, look.Colour("fill"));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    ArtSetColour(cr, look.Colour("outline"));
    cairo_stroke(cr);
    return canvas.Graphic(0, 0, "argb32");
}
} // namespace

void WritePointerFile(const CArtBook& book, CArtOutput& output)
{
    const std::string path = output.Graphics("cursor.gra");
    CArtFile file(path, 2);
    file.Add(*Pointer(book.Section("pointer", "arrow"), Arrow, 15, 21));
    file.Add(*Pointer(book.Section("pointer", "busy"), Hourglass, 16, 22));
    file.Close();
    output.AddGridSheet(path);
}
