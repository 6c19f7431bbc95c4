/*
 * Turns a description file into finished movies. MakeMovieScenes reads the sections, gathers the
 * timbres and passes each movie section to MakeMovie. There every picture step becomes a closure
 * that holds its already parsed values; for each frame the background is filled and the closures
 * paint in step order on one shared canvas, whose pixels go to the writer. A closure works out its
 * state from the frame number alone, mostly through Ramp, so nothing is carried from frame to
 * frame except Cairo's own settings. Sound made from the same section is attached after the last
 * frame.
 */
#include "tools/moviemaker/MovieScenes.h"

#include "tools/description/Description.h"
#include "tools/moviemaker/MovieCanvas.h"
#include "tools/soundsynth/SynthScore.h"
#include "tools/soundsynth/SynthWave.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace
{
constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 480;
constexpr uint32_t FRAME_MICROSECONDS = 66667; // 15 frames a second
constexpr double FRAME_SECONDS = FRAME_MICROSECONDS / 1e6;
constexpr uint32_t SOUND_RATE = 22050;
// At 66667 microseconds a frame this is about 100 seconds.
constexpr int32_t MOST_FRAMES = 1500;
constexpr double PI = 3.141592653589793;

// Draws one picture of a movie on a frame.
using CMoviePicture = std::function<void(CMovieCanvas& canvas, int32_t frame)>;

// 0 before start, 1 after start + length, linear between.
double Ramp(int32_t frame, int32_t start, int32_t length)
{
    // The length must not be 0; the callers read it with a lower bound of 1. With start 10 and
    // length 20, frame 15 gives 0.25 and every frame from 30 on gives 1.
    return std::clamp((frame - start) / double(length), 0.0, 1.0);
}

// Where a dropped tile is after t (0 to 1) of its fall: down, then one small bounce.
double DropHeight(double t, double from, double to)
{
    // The fall takes the first 70 percent of the time and speeds up with the square of u: at t
    // 0.35, u is 0.5 and a quarter of the way is done.
    if (t < 0.7)
    {
        const double u = t / 0.7;
        return from + (to - from) * u * u;
    }
    const double u = (t - 0.7) / 0.3;
    // Half a sine wave lifts the tile by up to 24 pixels at t 0.85 and is back at the resting
    // height at t 1, so the fall, the bounce and the rest join without a jump.
    return to - 24 * std::sin(PI * u);
}

void ExpectValues(const CDescriptionLine& line, size_t count, const char* shape)
{
    if (line.Count() != count)
        line.Fail(shape);
}

double Coordinate(const CDescriptionLine& line, size_t index)
{
    // The bounds are -1280 and 1280 on both axes, so shapes may start or end outside the 640 by
    // 480 frame.
    return line.Number(index, -2 * WIDTH, 2 * WIDTH);
}

// 0xRRGGBB, as the canvas takes it.
uint32_t Rgb(const CDescriptionLine& line, size_t index)
{
    return line.Colour(index) & 0xFFFFFF;
}

int32_t Frame(const CDescriptionLine& line, size_t index, double low)
{
    // Starting frames are read with a low of 0 and durations with a low of 1, which keeps Ramp
    // from dividing by zero. The cast drops a fraction.
    return static_cast<int32_t>(line.Number(index, low, MOST_FRAMES));
}

CMoviePicture Rectangle(const CDescriptionLine& line)
{
    ExpectValues(line, 5, "rectangle X Y WIDTH HEIGHT COLOUR");
    const double x = Coordinate(line, 0), y = Coordinate(line, 1), w = Coordinate(line, 2),
                 h = Coordinate(line, 3);
    const uint32_t colour = Rgb(line, 4);
    // The values are captured by copy, so the picture does not depend on the description line once
    // it is made.
    return [=](CMovieCanvas& canvas, int32_t)
    {
        SetRgb(canvas.Cairo(), colour);
        cairo_rectangle(canvas.Cairo(), x, y, w, h);
        cairo_fill(canvas.Cairo());
    };
}

CMoviePicture Bar(const CDescriptionLine& line)
{
    ExpectValues(line, 7, "bar X Y WIDTH HEIGHT COLOUR START FRAMES");
    const double x = Coordinate(line, 0), y = Coordinate(line, 1), w = Coordinate(line, 2),
                 h = Coordinate(line, 3);
    const uint32_t colour = Rgb(line, 4);
    const int32_t start = Frame(line, 5, 0), frames = Frame(line, 6, 1);
    return [=](CMovieCanvas& canvas, int32_t frame)
    {
        // On the start frame itself the share is still 0 and nothing shows. A bar 200 wide with
        // start 10 and 20 frames is 50 wide on frame 15, growing from its left edge.
        const double grown = Ramp(frame, start, frames);
        if (grown <= 0)
            return;
        SetRgb(canvas.Cairo(), colour);
        cairo_rectangle(canvas.Cairo(), x, y, w * grown, h);
        cairo_fill(canvas.Cairo());
    };
}

CMoviePicture Ring(const CDescriptionLine& line)
{
    ExpectValues(line, 7, "ring X Y RADIUS LINE-WIDTH COLOUR START FRAMES");
    const double x = Coordinate(line, 0), y = Coordinate(line, 1), radius = Coordinate(line, 2),
                 width = line.Number(3, 0, 100);
    const uint32_t colour = Rgb(line, 4);
    const int32_t start = Frame(line, 5, 0), frames = Frame(line, 6, 1);
    return [=](CMovieCanvas& canvas, int32_t frame)
    {
        const double closed = Ramp(frame, start, frames);
        // Round caps can leave a dot even for an arc of no length, so the ring is skipped until it
        // has begun to close.
        if (closed <= 0)
            return;
        cairo_t* cr = canvas.Cairo();
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The text of the frame before leaves a current point that would join the arc.
        cairo_new_path(cr);
        // Angles grow clockwise here because y points down, and -PI / 2 is the top: a share of
        // 0.25 draws from the top to the rightmost point, and 1 closes the circle.
        cairo_arc(cr, x, y, radius, -PI / 2, -PI / 2 + 2 * PI * closed);
        SetRgb(cr, colour);
        cairo_stroke(cr);
    };
}

CMoviePicture Diamond(const CDescriptionLine& line)
{
    ExpectValues(line, 9, "diamond X Y HEIGHT WIDTH-SHARE FILL EDGE EDGE-WIDTH START FRAMES");
    const double x = Coordinate(line, 0), y = Coordinate(line, 1), height = Coordinate(line, 2),
                 share = line.Number(3, 0, 10);
    const uint32_t fill = Rgb(line, 4), edge = Rgb(line, 5);
    const double edgeWidth = line.Number(6, 0, 100);
    const int32_t start = Frame(line, 7, 0), frames = Frame(line, 8, 1);
    return [=](CMovieCanvas& canvas, int32_t frame)
    {
        const double grown = Ramp(frame, start, frames);
        if (grown <= 0)
            return;
        cairo_t* cr = canvas.Cairo();
        // The height counts from the centre to a tip: a height of 100 with a share of 0.5 ends up
        // 200 tall and 100 wide.
        const double r = height * grown;
        cairo_new_path(cr);
        cairo_move_to(cr, x, y - r);
        cairo_line_to(cr, x + r * share, y);
        cairo_line_to(cr, x, y + r);
        cairo_line_to(cr, x - r * share, y);
        cairo_close_path(cr);
        SetRgb(cr, fill);
        // Keeps the path for the stroke below, which paints the edge over the rim of the fill.
        cairo_fill_preserve(cr);
        SetRgb(cr, edge);
        cairo_set_line_width(cr, edgeWidth);
        cairo_stroke(cr);
    };
}

CMoviePicture Text(const CDescriptionLine& line)
{
    // Seven fixed values and at least one word.
    if (line.Count() < 8)
        line.Fail("text X Y SIZE COLOUR START FRAMES bold|regular WORDS...");
    const double x = Coordinate(line, 0), y = Coordinate(line, 1), size = line.Number(2, 1, 400);
    const uint32_t colour = Rgb(line, 3);
    const int32_t start = Frame(line, 4, 0), frames = Frame(line, 5, 1);
    const std::string& weight = line.Text(6);
    if (weight != "bold" && weight != "regular")
        line.Fail("the weight is bold or regular");
    const bool bold = weight == "bold";
    const std::string words = line.Words(7);
    // Drawn on every frame, faded out or not, so each frame leaves Cairo as the last one did.
    return [=](CMovieCanvas& canvas, int32_t frame)
    { canvas.Text(words, x, y, size, colour, Ramp(frame, start, frames), bold); };
}

CMoviePicture Drop(const CDescriptionLine& line)
{
    ExpectValues(line, 6, "drop LETTER X Y SIDE START FRAMES");
    const std::string& letter = line.Text(0);
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z')
        line.Fail("a tile's letter is one of A to Z");
    const double x = Coordinate(line, 1), y = Coordinate(line, 2);
    const int32_t side = static_cast<int32_t>(line.Number(3, 8, 400));
    const int32_t start = Frame(line, 4, 0), frames = Frame(line, 5, 1);
    const char tile = letter[0];
    return [=](CMovieCanvas& canvas, int32_t frame)
    {
        // The fall starts at -side, just above the frame. With side 64, y 200, start 0 and 20
        // frames, the tile's top is at about 2 on frame 7. After the fall it stays at y, since
        // Ramp holds at 1.
        if (frame >= start)
            canvas.Tile(tile, x, DropHeight(Ramp(frame, start, frames), -side, y), side);
    };
}

const std::map<std::string, CMoviePicture (*)(const CDescriptionLine&)>& PictureKinds()
{
    // The one table of picture kinds: MakeMovie looks up steps in it and MakeMovieScenes builds
    // the reader's keys from it, so a new kind is added only here.
    static const std::map<std::string, CMoviePicture (*)(const CDescriptionLine&)> kinds = {
        {"rectangle", Rectangle}, {"bar", Bar},   {"ring", Ring},
        {"diamond", Diamond},     {"text", Text}, {"drop", Drop},
    };
    return kinds;
}

CMovieWriter MakeMovie(const CDescriptionSection& section, const CSynthTimbres& timbres)
{
    std::vector<CMoviePicture> pictures;
    for (const CDescriptionLine& step : section.Steps())
    {
        // Steps whose key is not a picture kind are passed over here; the section as a whole goes
        // to PlaySynthSteps below.
        const auto kind = PictureKinds().find(step.Key());
        if (kind != PictureKinds().end())
            pictures.push_back(kind->second(step));
    }
    CSynthSound sound(SOUND_RATE);
    PlaySynthSteps(sound, section, timbres, FRAME_SECONDS);
    const int32_t frames = static_cast<int32_t>(section.Number("frames", 1, MOST_FRAMES));
    const uint32_t background = Rgb(section.Line("background"), 0);
    CMovieWriter writer(WIDTH, HEIGHT, FRAME_MICROSECONDS);
    CMovieCanvas canvas(WIDTH, HEIGHT);
    for (int32_t frame = 0; frame < frames; ++frame)
    {
        // The canvas is reused, so without this fill the moving pictures would leave trails.
        canvas.Fill(background);
        for (const CMoviePicture& picture : pictures)
            picture(canvas, frame);
        writer.AddFrame(canvas.Pixels());
    }
    // Without samples the writer gets no sound at all, and the movie is silent.
    if (!sound.samples.empty())
    {
        Normalize(sound, 0.7);
        writer.SetSound(MakeWaveImage(ToPcm16(sound), SOUND_RATE, 1));
    }
    return writer;
}
} // namespace

std::vector<CMovieScene> MakeMovieScenes(const std::string& path)
{
    std::vector<std::string> movieKeys = SYNTH_STEP_KEYS;
    movieKeys.insert(movieKeys.end(), {"frames", "background"});
    for (const auto& kind : PictureKinds())
        movieKeys.push_back("*" + kind.first);
    const std::vector<CDescriptionSection> sections =
        ReadDescription(path, {{"timbre", SYNTH_TIMBRE_KEYS}, {"movie", movieKeys}});
    // Timbres are taken from all sections before any movie is made, so a movie may stand ahead of
    // a timbre it uses.
    const CSynthTimbres timbres = ReadSynthTimbres(sections);
    std::vector<CMovieScene> scenes;
    for (const CDescriptionSection& section : sections)
        if (section.Kind() == "movie")
            scenes.push_back({section.Name(), MakeMovie(section, timbres)});
    return scenes;
}
