/*
 * Opens font files once each, keeps them as Cairo faces and places text by its measured ink. The
 * FreeType face lives as long as the Cairo face that wraps it, and the library must outlive both.
 */
#include "tools/boardart/ArtFonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace
{
const cairo_user_data_key_t s_faceKey{};

void ReleaseFace(void* face)
{
    FT_Done_Face(static_cast<FT_Face>(face));
}
} // namespace

CArtFonts::CArtFonts(std::string folder) : m_folder(std::move(folder))
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("cannot start FreeType");
    m_library = library;
}

CArtFonts::~CArtFonts()
{
    // FT_Done_FreeType frees the faces still open in the library, so a ReleaseFace running after
    // it would free one twice. The reset of Cairo's static data expects no Cairo objects in use,
    // so canvases must be gone before this object.
    for (auto& [file, face] : m_faces)
        cairo_font_face_destroy(face);
    // Cairo lets go of its FreeType faces with its last reference; the library goes after them.
    cairo_debug_reset_static_data();
    FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

cairo_font_face_t* CArtFonts::Face(const std::string& file)
{
    const auto found = m_faces.find(file);
    if (found != m_faces.end())
        return found->second;
    FT_Face ftFace = nullptr;
    const std::string path = m_folder + "/" + file;
    if (FT_New_Face(static_cast<FT_Library>(m_library), path.c_str(), 0, &ftFace) != 0)
        throw std::runtime_error("cannot open the font " + path);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    // From here Cairo calls ReleaseFace when the face goes. If attaching fails nothing is tied to
    // it, so both faces are freed by hand. The caller only borrows the returned face.
    if (cairo_font_face_set_user_data(face, &s_faceKey, ftFace, ReleaseFace) !=
        CAIRO_STATUS_SUCCESS)
    {
        cairo_font_face_destroy(face);
        FT_Done_Face(ftFace);
        throw std::runtime_error("cannot keep the font " + path);
    }
    m_faces.emplace(file, face);
    return face;
}

namespace
{
cairo_text_extents_t Ink(cairo_t* cr, cairo_font_face_t* face, double size, const std::string& text)
{
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents;
}
} // namespace

void ArtCentreText(cairo_t* cr, cairo_font_face_t* face, double size, const std::string& text,
                   double x, double y)
{
    const cairo_text_extents_t ink = Ink(cr, face, size, text);
    // The bearings lead from the text origin to the ink's left and top edges. With x = 50,
    // x_bearing = 2 and width = 20 the origin is 38 and the ink covers 40 to 60.
    cairo_move_to(cr, x - ink.x_bearing - ink.width / 2, y - ink.y_bearing - ink.height / 2);
    cairo_show_text(cr, text.c_str());
}

void ArtCornerText(cairo_t* cr, cairo_font_face_t* face, double size, const std::string& text,
                   double x, double y)
{
    const cairo_text_extents_t ink = Ink(cr, face, size, text);
    cairo_move_to(cr, x - ink.x_bearing - ink.width, y - ink.y_bearing - ink.height);
    cairo_show_text(cr, text.c_str());
}
