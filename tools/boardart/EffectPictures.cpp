/*
 * Draws the frames of every effect picture named in the effects table. ReadEffectFileNames
 * collects the file names, and WriteEffectFiles finds the description section for each, draws its
 * frames through DrawFrame and stores them cropped. Each drawing function depends only on the
 * description, the size and a time t from 0 at the first frame to 1 at the last. No state passes
 * between frames: random values are drawn again from a fixed seed for each one, so a particle
 * keeps its path only while the number and order of the draws stay the same.
 */
#include "tools/boardart/EffectPictures.h"

#include "game/BoardGeometry.h"
#include "tools/boardart/ArtCanvas.h"
#include "tools/boardart/ArtFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

using namespace BoardGeometry;

// Returns the picture files in the order of their first use, each once even when several effects
// share it, so no file is drawn twice. A file that cannot be opened or a malformed line throws.
std::vector<std::string> ReadEffectFileNames(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    const std::string name = std::filesystem::path(path).filename().string();
    std::vector<std::string> files;
    std::string text;
    for (int32_t line = 1; std::getline(in, text); ++line)
    {
        // Everything from the first # or ; is a remark. Without either the search gives npos and
        // substr keeps the whole line.
        text = text.substr(0, text.find_first_of("#;"));
        std::istringstream words(text);
        std::string effect, file, rest;
        int32_t kind, interval, stagger, anchor;
        // A line that is blank or holds only a remark has no first word and is passed over.
        if (!(words >> effect))
            continue;
        if (effect == "END_OF_FILE")
            break;
        // Exactly six fields are accepted: a missing or non-numeric one fails the first test, and
        // a seventh word is caught by the second.
        if (!(words >> kind >> file >> interval >> stagger >> anchor) || (words >> rest))
            throw std::runtime_error(name + ":" + std::to_string(line) +
                                     ": expected NAME KIND FILE INTERVAL STAGGER ANCHOR");
        if (std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    }
    return files;
}

namespace
{
// A small fixed sequence, so the frames are the same on every build.
struct CScatter
{
    uint32_t state;
    double Next()
    {
        // The unsigned product wraps at 32 bits, which is part of the sequence.
        state = state * 1664525u + 1013904223u;
        // The low eight bits are dropped, as they vary least in such a generator. The remaining 24
        // bits divided by 2^24 give a value from 0 up to but not including 1.
        return (state >> 8) / double(1 << 24);
    }
};

// Four long points alternate with four short ones at 0.28 of the radius, 45 degrees apart. The
// fill uses whatever source the caller has set.
void Star(cairo_t* cr, double x, double y, double radius)
{
    cairo_new_path(cr);
    for (int32_t point = 0; point < 8; ++point)
    {
        const double angle = point * M_PI / 4;
        const double r = point % 2 ? radius * 0.28 : radius;
        cairo_line_to(cr, x + r * std::cos(angle), y + r * std::sin(angle));
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The given alpha multiplies the colour's own: a colour with alpha 128 drawn at 0.5 comes out at
// about 0.25.
void SetColour(cairo_t* cr, uint32_t argb, double alpha)
{
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, alpha * (argb >> 24) / 255.0);
}

// The tile sets: a shine runs over it in the play's direction and a ring opens around it.
void Freeze(cairo_t* cr, const CDescriptionSection& look, double size, double t)
{
    const uint32_t ring = look.Colour("colours", 0), shine = look.Colour("colours", 1);
    const bool across = look.Text("direction") == "across";
    if (!across && look.Text("direction") != "down")
        look.Fail("direction is across or down");
    const double c = size / 2, tile = 28;
    cairo_save(cr);
    cairo_rectangle(cr, c - tile / 2, c - tile / 2, tile, tile);
    cairo_clip(cr);
    // The band's centre moves from -14 to 42 relative to the tile's centre. The tile ends at 14
    // and the band reaches 8 to each side, so the shine has left the tile at about t = 0.64.
    const double at = -tile / 2 + t * 2 * tile;
    cairo_pattern_t* band = across ? cairo_pattern_create_linear(c + at - 8, 0, c + at + 8, 0)
                                   : cairo_pattern_create_linear(0, c + at - 8, 0, c + at + 8);
    // Cairo extends the end stops beyond the band, so both have to be clear or the rest of the
    // tile would be tinted.
    cairo_pattern_add_color_stop_rgba(band, 0, 1, 1, 1, 0);
    ArtAddStop(band, 0.5, shine);
    cairo_pattern_add_color_stop_rgba(band, 1, 1, 1, 1, 0);
    cairo_set_source(cr, band);
    cairo_paint_with_alpha(cr, 1 - t * 0.6);
    cairo_pattern_destroy(band);
    cairo_restore(cr);
    // The radius grows from 12.6 to size / 2 - 2, which keeps the ring inside the canvas at the
    // end.
    cairo_arc(cr, c, c, tile * 0.45 + t * (size / 2 - tile * 0.45 - 2), 0, 2 * M_PI);
    cairo_set_line_width(cr, 3 * (1 - t) + 0.5);
    SetColour(cr, ring, 1 - t);
    cairo_stroke(cr);
    // The sine is 0 at both ends and 1 in the middle, so the four stars grow in and vanish again.
    // They start on the diagonals and turn by one radian.
    SetColour(cr, shine, std::sin(t * M_PI));
    for (int32_t i = 0; i < 4; ++i)
    {
        const double angle = i * M_PI / 2 + M_PI / 4 + t;
        const double r = tile * 0.5 + t * size * 0.25;
        Star(cr, c + r * std::cos(angle), c + r * std::sin(angle), 2 + 3 * std::sin(t * M_PI));
    }
}

// A withdrawn tile: a red cross that shrinks and fades while shards fly off.
void Challenge(cairo_t* cr, const CDescriptionSection& look, double size, double t)
{
    // The arms shrink to 0.6 of their length: at a size of 100 from 30 to 18.
    const double c = size / 2, arm = size * 0.3 * (1 - 0.4 * t);
    SetColour(cr, look.Colour("colours", 0), 1 - t);
    cairo_set_line_width(cr, 5 * (1 - 0.5 * t));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, c - arm, c - arm);
    cairo_line_to(cr, c + arm, c + arm);
    cairo_move_to(cr, c + arm, c - arm);
    cairo_line_to(cr, c - arm, c + arm);
    cairo_stroke(cr);
    // The seed is set anew in each frame, so every shard keeps its angle and speed and only t
    // moves it outwards.
    CScatter scatter{7};
    SetColour(cr, look.Colour("colours", 1), 1 - t);
    for (int32_t i = 0; i < 8; ++i)
    {
        const double angle = scatter.Next() * 2 * M_PI, speed = 0.5 + 0.5 * scatter.Next();
        // The distance grows evenly with t and stays below size / 2 - 4, which leaves room for the
        // shard itself.
        const double r = t * speed * (size / 2 - 4);
        cairo_save(cr);
        cairo_translate(cr, c + r * std::cos(angle), c + r * std::sin(angle));
        cairo_rotate(cr, angle + t * 6);
        cairo_move_to(cr, -3, -2);
        cairo_line_to(cr, 4, 0);
        cairo_line_to(cr, -2, 3);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// Soft rounds of smoke that swell and thin out.
void Puff(cairo_t* cr, const CDescriptionSection& look, double size, double t)
{
    CScatter scatter{11};
    const double c = size / 2;
    for (int32_t i = 0; i < 9; ++i)
    {
        const double angle = scatter.Next() * 2 * M_PI, reach = scatter.Next();
        // Each round starts near the centre and drifts out along its own angle. With the same seed
        // in every frame, its angle and reach do not change.
        const double r = (0.15 + 0.5 * t) * size / 2 * reach;
        const double x = c + r * std::cos(angle), y = c + r * std::sin(angle);
        const double radius = size * (0.1 + 0.18 * t);
        cairo_pattern_t* puff = cairo_pattern_create_radial(x, y, 0, x, y, radius);
        const uint32_t colour = look.Colour("colours", size_t(i % 2));
        // The smoke thins to its own colour, not to black.
        const double red = ((colour >> 16) & 0xFF) / 255.0, green = ((colour >> 8) & 0xFF) / 255.0,
                     blue = (colour & 0xFF) / 255.0;
        // The density in the middle falls from 0.7 to 0, so the last frame is empty.
        cairo_pattern_add_color_stop_rgba(puff, 0, red, green, blue, 0.7 * (1 - t));
        cairo_pattern_add_color_stop_rgba(puff, 1, red, green, blue, 0);
        cairo_set_source(cr, puff);
        cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(puff);
    }
}

// Bursts of sparks with trails in the effect's colours, falling a little as they fade, after a
// flash at the centre; the later bursts go off one after another on a ring around the first,
// and glitter twinkles over them all until the end.
void Bursts(cairo_t* cr, const CDescriptionSection& look, double size, double t, int32_t bursts)
{
    const std::vector<uint32_t> colours = look.Colours("colours");
    const double c = size / 2;
    // The flash fades from full strength at t = 0 to nothing at 0.3, where it is left out.
    if (t < 0.3)
    {
        cairo_pattern_t* flash = cairo_pattern_create_radial(c, c, 0, c, c, size * 0.35);
        cairo_pattern_add_color_stop_rgba(flash, 0, 1, 1, 0.92, 1 - t / 0.3);
        cairo_pattern_add_color_stop_rgba(flash, 1, 1, 0.8, 0.3, 0);
        cairo_set_source(cr, flash);
        cairo_paint(cr);
        cairo_pattern_destroy(flash);
    }
    CScatter scatter{3};
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int32_t burst = 0; burst < bursts; ++burst)
    {
        // Later starts are spread over the first half with a little scatter: of six bursts, number
        // 3 begins between 0.25 and 0.33. A start stays below 0.58, so the division by 1 - start
        // is never by zero.
        const double start = burst == 0 ? 0 : 0.5 * burst / bursts + scatter.Next() * 0.08;
        // The bursts after the first share the ring evenly, five of them 72 degrees apart when
        // there are six. The max avoids dividing by zero for a single burst, which sits at the
        // centre anyway.
        const double around = burst * 2 * M_PI / std::max(1, bursts - 1) + 0.6;
        const double ring = size * (0.22 + 0.08 * scatter.Next());
        const double x = c + (burst == 0 ? 0 : ring * std::cos(around));
        const double y = c + (burst == 0 ? 0 : ring * std::sin(around));
        const double reach = size * (burst == 0 ? 0.42 : 0.15 + 0.07 * scatter.Next());
        // The colours are used in turn and start over when they run out, which needs at least one
        // in the description.
        const uint32_t colour = colours[size_t(burst) % colours.size()];
        // The burst's own time, 0 when it goes off and 1 at the last frame: with a start of 0.25,
        // t = 0.625 gives 0.5.
        const double local = (t - start) / (1 - start);
        for (int32_t spark = 0; spark < 32; ++spark)
        {
            // Both values are drawn before a burst that has not gone off is skipped. Skipping
            // first would shift the sequence for the later bursts and make them jump between
            // frames.
            const double angle = spark * 2 * M_PI / 32 + scatter.Next() * 0.2;
            const double speed = 0.7 + 0.3 * scatter.Next();
            if (local <= 0)
                continue;
            // Bright while they fly, fading only towards their end.
            const double fade = 1 - local * local;
            // The root makes sparks fast at first and slow later: a quarter of the way through
            // they have covered half their distance. The fall grows with the square of the time.
            const double r = reach * speed * std::sqrt(local);
            const double fall = local * local * size * 0.08;
            const double hx = x + r * std::cos(angle), hy = y + r * std::sin(angle) + fall;
            const double tail = r * 0.6;
            SetColour(cr, colour, fade);
            cairo_set_line_width(cr, 2 + 2 * (1 - local));
            cairo_move_to(cr, x + tail * std::cos(angle), y + tail * std::sin(angle) + fall * 0.5);
            cairo_line_to(cr, hx, hy);
            cairo_stroke(cr);
            SetColour(cr, 0xFFFFFFFF, fade);
            Star(cr, hx, hy, 2 + 2.5 * (1 - local));
        }
    }
    const int32_t glitter = look.Has("glitter") ? int32_t(look.Number("glitter", 0, 400)) : 0;
    // Glitter has its own sequence, so the number of bursts does not alter where it appears.
    CScatter twinkle{17};
    for (int32_t bit = 0; bit < glitter; ++bit)
    {
        // The root spreads the points evenly over the disc; without it they would crowd at the
        // centre.
        const double angle = twinkle.Next() * 2 * M_PI, r = std::sqrt(twinkle.Next()) * size * 0.46;
        const double phase = twinkle.Next(), appear = twinkle.Next() * 0.6;
        // All four values have been drawn by now, so a bit that has yet to appear does not disturb
        // the ones after it.
        if (t < appear)
            continue;
        // Each bit brightens five times over the whole run, while the second factor dims it to 0.3
        // by the end.
        const double shine = std::fabs(std::sin((t * 5 + phase) * M_PI)) * (1 - t * 0.7);
        SetColour(cr, colours[size_t(bit) % colours.size()], shine);
        Star(cr, c + r * std::cos(angle), c + r * std::sin(angle) + t * size * 0.04,
             1.5 + 2.5 * shine);
    }
}

// Chooses the drawing by the section's kind; an unknown kind is reported through the section. A
// sparkle is a firework with the central burst alone, and fireworks without a "bursts" entry have
// six.
void DrawFrame(cairo_t* cr, const CDescriptionSection& look, double size, double t)
{
    const std::string kind = look.Text("kind");
    if (kind == "freeze")
        Freeze(cr, look, size, t);
    else if (kind == "challenge")
        Challenge(cr, look, size, t);
    else if (kind == "puff")
        Puff(cr, look, size, t);
    else if (kind == "fireworks")
        Bursts(cr, look, size, t, look.Has("bursts") ? int32_t(look.Number("bursts", 1, 16)) : 6);
    else if (kind == "sparkle")
        Bursts(cr, look, size, t, 1);
    else
        look.Fail("unknown kind '" + kind + "'");
}
// The frame without its clear margins, cut alike on opposite sides so that its centre stays
// the board's: the board draws every frame centred on its anchor.
std::unique_ptr<CCoreGraphic> CentredCrop(CArtCanvas& frame)
{
    const int32_t size = frame.Width();
    const uint32_t* pixels = frame.Pixels();
    // Starting at 1 gives a frame with nothing in it a clear picture of 2 x 2 instead of an empty
    // one.
    int32_t halfWidth = 1, halfHeight = 1;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
            if (pixels[size_t(y) * frame.Stride() + x] >> 24)
            {
                // The farther side decides. At a size of 100, pixels from x = 20 to 70 reach 30 to
                // the left and 21 to the right, so columns 20 to 79 are kept.
                halfWidth = std::max({halfWidth, size / 2 - x, x + 1 - size / 2});
                halfHeight = std::max({halfHeight, size / 2 - y, y + 1 - size / 2});
            }
    CArtCanvas cut(2 * halfWidth, 2 * halfHeight);
    cairo_set_source_surface(cut.Cr(), frame.Surface(), halfWidth - size / 2,
                             halfHeight - size / 2);
    cairo_set_operator(cut.Cr(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cut.Cr());
    // The position puts the middle of the cut picture on the middle of the flat playing area.
    return cut.Graphic(int16_t(FLAT_LEFT + FLAT_SIZE / 2 - halfWidth),
                       int16_t(FLAT_TOP + FLAT_SIZE / 2 - halfHeight), "argb32");
}
} // namespace

void WriteEffectFiles(const CArtBook& book, const std::string& effectsFile, CArtOutput& output)
{
    for (const std::string& name : ReadEffectFileNames(effectsFile))
    {
        // The section is named after the file without its folder and extension.
        const CDescriptionSection& look =
            book.Section("effect", std::filesystem::path(name).stem().string());
        const int32_t frames = int32_t(look.Number("frames", 1, 64));
        const int32_t size = int32_t(look.Number("size", 8, EFFECT_LAYER_HEIGHT));
        const std::string path = output.Graphics(name);
        CArtFile file(path, frames);
        for (int32_t frame = 0; frame < frames; ++frame)
        {
            CArtCanvas canvas(size, size);
            // Dividing by frames - 1 makes the last frame land on t = 1: five frames give 0, 0.25,
            // 0.5, 0.75 and 1. A single frame is drawn at 0, which avoids dividing by zero.
            DrawFrame(canvas.Cr(), look, size, frames == 1 ? 0 : frame / double(frames - 1));
            file.Add(*CentredCrop(canvas));
        }
        file.Close();
        output.AddGridSheet(path);
    }
}
