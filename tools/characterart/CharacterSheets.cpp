/*
 * Lays out one tall PNG per set for judging the character's art by eye. The scene is rendered
 * through the engine's own graphics classes, copied to plain pixels and pasted with cairo like the
 * character pictures. The sheet's height is added up from the frame counts before anything is
 * drawn, so the sums at the start and the drawing steps below them must use the same row heights
 * and gaps. The blocks follow from top to bottom: scene, enlarged moods, clips, strips and idle
 * loop.
 */
#include "tools/characterart/CharacterSheets.h"

#include "core/CoreGraphic.h"
#include "core/CoreResourceFile.h"
#include "game/BoardGeometry.h"
#include "tools/boardart/ArtFonts.h"
#include "tools/gra/GraDrawing.h"
#include "tools/gra/GraPng.h"

#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

using namespace BoardGeometry;

namespace
{
// Where the game puts the character's window in its game layer.
constexpr int32_t CORNER_X = 661;
constexpr int32_t CORNER_Y = 23;
constexpr int32_t MARGIN = 8;
constexpr int32_t COLUMNS = 8;
// A cell leaves 8 pixels between pictures and 18 below them, where the file name goes. Eight cells
// of 136 and the left margin make the sheet 1096 wide.
constexpr int32_t CELL_WIDTH = CHARACTER_WIDTH + 8;
constexpr int32_t CELL_HEIGHT = CHARACTER_HEIGHT + 18;
constexpr int32_t SHEET_WIDTH = MARGIN + COLUMNS * CELL_WIDTH;

// Owns a cairo image holding a copy of the pixels, so the vector need not outlive it. Copying is
// disabled because two owners would destroy the same surface twice. RGB24 ignores the top byte,
// which suits 0xRRGGBB pixels.
class CSurface
{
public:
    CSurface(const CCharacterPixels& pixels, int32_t width, int32_t height)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height))
    {
        uint8_t* data = cairo_image_surface_get_data(m_surface);
        const int32_t stride = cairo_image_surface_get_stride(m_surface);
        // Goes row by row because cairo chooses the stride, in bytes, and it may be more than
        // width * 4. The vector must hold at least width * height pixels.
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(data + size_t(y) * stride, &pixels[size_t(y) * width], size_t(width) * 4);
        // Cairo must be told that its memory was written directly, or it may go on using what it
        // had cached.
        cairo_surface_mark_dirty(m_surface);
    }
    ~CSurface() { cairo_surface_destroy(m_surface); }
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;
    cairo_surface_t* Get() const { return m_surface; }

private:
    cairo_surface_t* m_surface;
};

// Draws the pixels with their top left corner at x, y in the sheet's coordinates. Saving and
// restoring the context keeps the shift, zoom and source from leaking into later drawing.
void Paste(cairo_t* cr, const CCharacterPixels& pixels, int32_t width, int32_t height, double x,
           double y, double zoom = 1)
{
    const CSurface picture(pixels, width, height);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, zoom, zoom);
    // The source is fixed to the transform in force when it is set, so this follows the translate
    // and scale. It also makes a new pattern, so the filter has to be chosen after it. Nearest
    // keeps enlarged pixels hard-edged.
    cairo_set_source_surface(cr, picture.Get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The game layer's background and flat wood board, drawn by the engine from the board art.
CCharacterPixels Scene(const std::string& programFolder, int32_t set)
{
    CCoreGraphic screen;
    if (!screen.Create(0, 0, GAME_LAYER_WIDTH, GAME_LAYER_HEIGHT, &g_graArgb32,
                       CORE_SURFACE_DIRECTDRAW))
        throw std::runtime_error("cannot create a sheet");
    // The order matters: the background goes down first and the board is drawn over it. The
    // background's entry is the set's number, while the board is always entry 0.
    for (const auto& [file, entry] :
         {std::pair<const char*, int32_t>{"Background.gra", set}, {"Board.gra", 0}})
    {
        CCoreResourceFile resources;
        const std::string path = programFolder + "/Graphics/" + file;
        CCoreGraphic graphic;
        if (!resources.Open(path.c_str()) || !graphic.LoadFromResource(&resources, entry))
            throw std::runtime_error("cannot read entry " + std::to_string(entry) + " of " + path);
        graphic.Draw(screen.GetSurface(), CORE_GRAPHIC_UNSET, 0, nullptr, 1);
    }
    CCoreSurface* surface = screen.GetSurface();
    CCharacterPixels pixels(size_t(GAME_LAYER_WIDTH) * GAME_LAYER_HEIGHT);
    const uint8_t* from = surface->Lock(nullptr, 0);
    // The pitch is in bytes and belongs to the surface, so rows are packed one at a time while it
    // is locked.
    for (int32_t y = 0; y < GAME_LAYER_HEIGHT; ++y)
        std::memcpy(&pixels[size_t(y) * GAME_LAYER_WIDTH], from + size_t(y) * surface->GetPitch(),
                    size_t(GAME_LAYER_WIDTH) * 4);
    surface->Unlock(nullptr);
    return pixels;
}

// The y given is the text's baseline, not its top, so callers add the picture's height and some 12
// pixels to write below it.
void Label(cairo_t* cr, cairo_font_face_t* face, const std::string& text, double x, double y)
{
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, 10);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// Needs at least one idle frame, since the first stands in for the character in the scene and in
// the enlarged view beside it.
void WriteSheet(const CCharacterSheetFrames& frames, CArtFonts& fonts,
                const std::string& programFolder, int32_t set, const std::string& png)
{
    const auto& clips = frames.clips[size_t(set)];
    const auto& idle = frames.idle[size_t(set)];
    // Rounds up to whole rows: 17 pictures give (17 + 7) / 8 = 3 rows, and none give 0.
    const auto rows = [](size_t count) { return int32_t((count + COLUMNS - 1) / COLUMNS); };
    const int32_t zoomTop = MARGIN + GAME_LAYER_HEIGHT + 24;
    const int32_t clipTop = zoomTop + 2 * CHARACTER_HEIGHT + 44;
    const auto& strips = frames.strips[size_t(set)];
    const int32_t stripTop = clipTop + rows(clips.size()) * CELL_HEIGHT + 20;
    int32_t idleTop = stripTop;
    // Each strip takes its own rows plus 20 pixels for its heading, the same step by which top
    // advances when the strips are drawn.
    for (const CCharacterSheetStrip& strip : strips)
        idleTop += rows(strip.pictures.size()) * CELL_HEIGHT + 20;
    const int32_t height = idleTop + rows(idle.size()) * CELL_HEIGHT + MARGIN;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, SHEET_WIDTH, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.13, 0.13, 0.13);
    cairo_paint(cr);
    cairo_font_face_t* face = fonts.Face("DejaVuSans.ttf");
    Paste(cr, Scene(programFolder, set), GAME_LAYER_WIDTH, GAME_LAYER_HEIGHT, MARGIN, MARGIN);
    Paste(cr, idle.front(), CHARACTER_WIDTH, CHARACTER_HEIGHT, MARGIN + CORNER_X,
          MARGIN + CORNER_Y);
    const double zoomX = MARGIN + GAME_LAYER_WIDTH + 12;
    Paste(cr, idle.front(), CHARACTER_WIDTH, CHARACTER_HEIGHT, zoomX, MARGIN, 2);
    Label(cr, face, "set " + std::to_string(set) + ", twice its size", zoomX,
          MARGIN + 2 * CHARACTER_HEIGHT + 14);
    // A few moods at twice their size, to judge the faces.
    Label(cr, face, "twice their size", MARGIN, zoomTop - 8);
    int32_t zoomed = 0;
    for (const CCharacterSheetClip& clip : clips)
        for (const char* mood : {"_enc07.", "_mock01.", "_letterA.", "_angry00."})
            if (clip.file.find(mood) != std::string::npos && zoomed < 4)
            {
                const double x = MARGIN + zoomed++ * (2 * CHARACTER_WIDTH + 12);
                Paste(cr, clip.picture, CHARACTER_WIDTH, CHARACTER_HEIGHT, x, zoomTop, 2);
                Label(cr, face, clip.file, x, zoomTop + 2 * CHARACTER_HEIGHT + 14);
            }
    Label(cr, face, "every clip at two fifths of its length", MARGIN, clipTop - 8);
    for (size_t i = 0; i < clips.size(); ++i)
    {
        // The remainder picks the column and the whole quotient the row: clip 10 lands in column 2
        // of row 1, at x = 8 + 2 * 136 = 280 and 162 pixels below clipTop. The division is done
        // before the conversion to double, so rows stay whole.
        const double x = MARGIN + double(i % COLUMNS) * CELL_WIDTH;
        const double y = clipTop + double(i / COLUMNS) * CELL_HEIGHT;
        Paste(cr, clips[i].picture, CHARACTER_WIDTH, CHARACTER_HEIGHT, x, y);
        Label(cr, face, clips[i].file, x, y + CHARACTER_HEIGHT + 12);
    }
    int32_t top = stripTop;
    for (const CCharacterSheetStrip& strip : strips)
    {
        Label(cr, face, strip.file + ", every other frame", MARGIN, top - 8);
        for (size_t i = 0; i < strip.pictures.size(); ++i)
            Paste(cr, strip.pictures[i], CHARACTER_WIDTH, CHARACTER_HEIGHT,
                  MARGIN + double(i % COLUMNS) * CELL_WIDTH,
                  top + double(i / COLUMNS) * CELL_HEIGHT);
        top += rows(strip.pictures.size()) * CELL_HEIGHT + 20;
    }
    Label(cr, face, "the idle loop, one frame every 75 ms", MARGIN, idleTop - 8);
    for (size_t i = 0; i < idle.size(); ++i)
    {
        const double x = MARGIN + double(i % COLUMNS) * CELL_WIDTH;
        const double y = idleTop + double(i / COLUMNS) * CELL_HEIGHT;
        Paste(cr, idle[i], CHARACTER_WIDTH, CHARACTER_HEIGHT, x, y);
        Label(cr, face, "idle " + std::to_string(i), x, y + CHARACTER_HEIGHT + 12);
    }
    // The sheet has its own reference, so it outlives the drawing context and can still be
    // written.
    cairo_destroy(cr);
    try
    {
        WriteGraPng(sheet, png);
    }
    catch (const std::runtime_error&)
    {
        // Frees the sheet before passing the error on, as no object owns it here.
        cairo_surface_destroy(sheet);
        throw;
    }
    cairo_surface_destroy(sheet);
}
} // namespace

bool IsCharacterSheetStrip(const std::string& clip)
{
    // Matches the whole name, unlike the search for moods above, which looks for a part of the
    // file name.
    for (const char* shown : {"open00", "letterA", "enc08", "angry01"})
        if (clip == shown)
            return true;
    return false;
}

void WriteCharacterSheets(const CCharacterSheetFrames& frames, CArtFonts& fonts,
                          const std::string& programFolder, const std::string& sheetFolder)
{
    // Makes missing parent folders too and accepts a folder that already exists. The sets are
    // written in turn, so a failure leaves the earlier sheets in place.
    std::filesystem::create_directories(sheetFolder);
    for (int32_t set = 0; set < CHARACTER_SETS; ++set)
        WriteSheet(frames, fonts, programFolder, set,
                   sheetFolder + "/Character_Set" + std::to_string(set) + ".png");
}
