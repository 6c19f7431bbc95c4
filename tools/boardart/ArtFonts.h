#pragma once

// The DejaVu faces the letters are drawn with, opened through FreeType from the font folder and
// handed to Cairo, and text placed by its ink: the glyphs' visible extent, not their advance, so
// a letter sits in the middle of its tile whatever its shape.

#include <cairo.h>

#include <map>
#include <string>

class CArtFonts
{
public:
    explicit CArtFonts(std::string folder);
    ~CArtFonts();
    CArtFonts(const CArtFonts&) = delete;
    CArtFonts& operator=(const CArtFonts&) = delete;

    // The face of a font file in the folder (e.g. "DejaVuSans-Bold.ttf"); throws when it cannot be
    // opened.
    cairo_font_face_t* Face(const std::string& file);

private:
    std::string m_folder;
    void* m_library = nullptr;
    std::map<std::string, cairo_font_face_t*> m_faces;
};

// Text whose ink is centred on (x, y).
void ArtCentreText(cairo_t* cr, cairo_font_face_t* face, double size, const std::string& text,
                   double x, double y);
// Text whose ink has its right edge at x and its bottom at y.
void ArtCornerText(cairo_t* cr, cairo_font_face_t* face, double size, const std::string& text,
                   double x, double y);
