#include "tools/moviemaker/MovieScenes.h"

#include "tools/moviemaker/MovieCanvas.h"
#include "tools/soundsynth/SynthVoice.h"
#include "tools/soundsynth/SynthWave.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 480;
constexpr uint32_t FRAME_MICROSECONDS = 66667; // 15 frames a second
constexpr double FRAME_SECONDS = FRAME_MICROSECONDS / 1e6;
constexpr uint32_t SOUND_RATE = 22050;
constexpr double PI = 3.141592653589793;

// 0 before start, 1 after start + length, linear between.
double Ramp(int32_t frame, int32_t start, int32_t length)
{
    return std::clamp((frame - start) / double(length), 0.0, 1.0);
}

CSynthTimbre Bell()
{
    CSynthTimbre t;
    t.octave = 0.3;
    t.twelfth = 0.1;
    t.attack = 0.004;
    t.decay = 0.4;
    t.sustain = 0.25;
    t.release = 0.6;
    return t;
}

CSynthTimbre Pad()
{
    CSynthTimbre t;
    t.wave = ESynthWave::Triangle;
    t.attack = 0.4;
    t.decay = 0.5;
    t.sustain = 0.7;
    t.release = 0.8;
    return t;
}

CSynthTimbre Knock()
{
    CSynthTimbre t;
    t.octave = 0.2;
    t.attack = 0.001;
    t.decay = 0.06;
    t.sustain = 0.0;
    t.release = 0.02;
    return t;
}

std::vector<uint8_t> Sound(CSynthSound& sound)
{
    Normalize(sound, 0.7);
    return MakeWaveImage(ToPcm16(sound), SOUND_RATE, 1);
}

// The publisher's mark: a gold ring closes round a diamond, then the name.
CMovieWriter Corvix()
{
    constexpr int32_t frames = 48;
    CMovieWriter writer(WIDTH, HEIGHT, FRAME_MICROSECONDS);
    CMovieCanvas canvas(WIDTH, HEIGHT);
    cairo_t* cr = canvas.Cairo();
    for (int32_t f = 0; f < frames; ++f)
    {
        canvas.Fill(0x0B1426);
        const double ring = Ramp(f, 0, 22);
        if (ring > 0)
        {
            cairo_set_line_width(cr, 10);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // The text of the frame before leaves a current point that would join the arc.
            cairo_new_path(cr);
            cairo_arc(cr, 320, 180, 90, -PI / 2, -PI / 2 + 2 * PI * ring);
            SetRgb(cr, 0xD9A441);
            cairo_stroke(cr);
        }
        const double diamond = Ramp(f, 12, 16);
        if (diamond > 0)
        {
            const double r = 58 * diamond;
            cairo_new_path(cr);
            cairo_move_to(cr, 320, 180 - r);
            cairo_line_to(cr, 320 + r * 0.7, 180);
            cairo_line_to(cr, 320, 180 + r);
            cairo_line_to(cr, 320 - r * 0.7, 180);
            cairo_close_path(cr);
            SetRgb(cr, 0x2F5D8C);
            cairo_fill_preserve(cr);
            SetRgb(cr, 0xD9A441);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        canvas.Text("CORVIX", 320, 335, 60, 0xF2E6C8, Ramp(f, 24, 12));
        canvas.Text("INTERACTIVE", 320, 390, 22, 0xD9A441, Ramp(f, 32, 10), false);
        writer.AddFrame(canvas.Pixels());
    }
    CSynthSound sound(SOUND_RATE);
    for (const int32_t note : {50, 57, 62})
        AddNote(sound, 0.0, 2.2, NoteFrequency(note), Pad(), 0.15);
    const int32_t bells[] = {74, 78, 81, 86};
    for (int32_t i = 0; i < 4; ++i)
        AddNote(sound, 0.35 * i + 0.2, 0.4, NoteFrequency(bells[i]), Bell(), 0.35);
    AddNote(sound, 1.7, 1.0, NoteFrequency(86), Bell(), 0.3);
    writer.SetSound(Sound(sound));
    return writer;
}

// Where a dropped tile is after t (0 to 1) of its fall: down, then one small bounce.
double DropHeight(double t, double from, double to)
{
    if (t < 0.7)
    {
        const double u = t / 0.7;
        return from + (to - from) * u * u;
    }
    const double u = (t - 0.7) / 0.3;
    return to - 24 * std::sin(PI * u);
}

// The developer's mark: two tiles, V and K, drop onto a line.
CMovieWriter VkLogo()
{
    constexpr int32_t frames = 42;
    constexpr int32_t side = 120;
    CMovieWriter writer(WIDTH, HEIGHT, FRAME_MICROSECONDS);
    CMovieCanvas canvas(WIDTH, HEIGHT);
    cairo_t* cr = canvas.Cairo();
    for (int32_t f = 0; f < frames; ++f)
    {
        canvas.Fill(0x1C1410);
        const double line = Ramp(f, 20, 14);
        if (line > 0)
        {
            SetRgb(cr, 0xC98B3A);
            cairo_rectangle(cr, 190, 318, 260 * line, 6);
            cairo_fill(cr);
        }
        const struct
        {
            char letter;
            double x;
            int32_t start;
        } tiles[] = {{'V', 190, 0}, {'K', 330, 6}};
        for (const auto& tile : tiles)
        {
            const double t = Ramp(f, tile.start, 14);
            if (f >= tile.start)
                canvas.Tile(tile.letter, tile.x, DropHeight(t, -side, 190), side);
        }
        writer.AddFrame(canvas.Pixels());
    }
    CSynthSound sound(SOUND_RATE);
    for (const int32_t landing : {10, 16})
        AddNote(sound, landing * FRAME_SECONDS, 0.06, 180, Knock(), 0.8, 130);
    for (const int32_t note : {67, 71, 74})
        AddNote(sound, 22 * FRAME_SECONDS, 0.8, NoteFrequency(note), Bell(), 0.25);
    writer.SetSound(Sound(sound));
    return writer;
}

// The game's opening: the letters of its name fall one by one onto a row of the board.
CMovieWriter LexavantOpening()
{
    constexpr int32_t frames = 60;
    constexpr int32_t side = 60;
    const char name[] = "LEXAVANT";
    CMovieWriter writer(WIDTH, HEIGHT, FRAME_MICROSECONDS);
    CMovieCanvas canvas(WIDTH, HEIGHT);
    cairo_t* cr = canvas.Cairo();
    for (int32_t f = 0; f < frames; ++f)
    {
        canvas.Fill(0x123322);
        // The board's row: eight cells on warm wood.
        SetRgb(cr, 0x7A4E2A);
        cairo_rectangle(cr, 46, 170, 548, 100);
        cairo_fill(cr);
        for (int32_t i = 0; i < 8; ++i)
        {
            SetRgb(cr, 0x9C6B3F);
            cairo_rectangle(cr, 56 + i * 66.0, 180, side + 4, side + 16);
            cairo_fill(cr);
        }
        for (int32_t i = 0; i < 8; ++i)
        {
            const int32_t start = 3 + 4 * i;
            if (f < start)
                continue;
            const double t = Ramp(f, start, 6);
            const double y = DropHeight(t, -side, 190);
            canvas.Tile(name[i], 58 + i * 66.0, y, side);
        }
        canvas.Text("A CROSSWORD GAME", 320, 350, 30, 0xF2E6C8, Ramp(f, 38, 12));
        writer.AddFrame(canvas.Pixels());
    }
    CSynthSound sound(SOUND_RATE);
    const int32_t notes[] = {60, 62, 64, 67, 69, 72, 74, 76};
    for (int32_t i = 0; i < 8; ++i)
    {
        const double landing = (3 + 4 * i + 4) * FRAME_SECONDS;
        AddNote(sound, landing, 0.05, 240, Knock(), 0.5, 170);
        AddNote(sound, landing, 0.2, NoteFrequency(notes[i]), Bell(), 0.25);
    }
    for (const int32_t note : {48, 55, 60, 64, 67})
        AddNote(sound, 38 * FRAME_SECONDS, 1.2, NoteFrequency(note), Pad(), 0.12);
    writer.SetSound(Sound(sound));
    return writer;
}
} // namespace

const std::vector<CMovieScene>& OpeningMovies()
{
    static const std::vector<CMovieScene> movies = {
        {"corvix.bik", Corvix},
        {"VKLGO.bik", VkLogo},
        {"LXVTOpen.bik", LexavantOpening},
    };
    return movies;
}
