/*
 * Builds a fixed 800 x 600 picture out of pipeline layers and then animates it mostly by moving
 * those layers. Build must succeed before the other methods are called, because they use the
 * pipeline pointer and the layer ids it stores without checking them. It renders the ball, arrow
 * and ripple rings once into 32-bit graphics, which later calls reuse. Text lines are erased and
 * redrawn whole, while a placed tile is painted straight into the background layer and stays
 * there. The ripple is the one animation object: PlaceTile starts it, and UpdateRipple advances
 * and finally drops it.
 */
#include "tools/shelldemo/ShellDemoScene.h"

#include "core/CoreSurface.h"
#include "core/DrawingPipeline.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kBallSize = 40;
constexpr int32_t kRippleSize = 64;
constexpr int32_t kBoardLeft = 160;
constexpr int32_t kBoardTop = 60;
constexpr int32_t kCell = 32;

// A colour of the 16-bit background layer (5 bits each of red, green, blue).
uint32_t Rgb555(uint32_t r, uint32_t g, uint32_t b)
{
    // Dropping the low three bits of each component leaves 0 to 31. For example (200, 60, 50)
    // becomes 25, 7 and 6, packed as 0x64E6.
    return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
}

// A colour of a 32-bit layer, its components scaled by its alpha as the blender expects.
uint32_t Premultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    // With components up to 255, no scaled component exceeds the alpha. The help panel's (24, 30,
    // 48) at alpha 215 becomes 20, 25 and 40, packed as 0xD7141928.
    return a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
}

// A 32-bit graphic whose pixels come from a function of x and y.
template <typename Pixel>
std::unique_ptr<CCoreGraphic> MakeGraphic(int16_t width, int16_t height, Pixel pixel)
{
    // The masks must match the 0xAARRGGBB values that the pixel functions return, since those
    // values are written without conversion.
    const CCorePixelFormat format{32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
    auto graphic = std::make_unique<CCoreGraphic>();
    // Any failure gives a null graphic, which Build turns into its own false result.
    if (!graphic->Create(0, 0, width, height, &format, CORE_SURFACE_DIRECTDRAW))
        return nullptr;
    CCoreSurface* surface = graphic->GetSurface();
    uint8_t* pixels = surface->Lock(nullptr, 0);
    if (!pixels)
        return nullptr;
    // Rows are stepped by the surface's pitch, which may be larger than width * 4; using the width
    // instead would skew the image.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            CoreWritePixel(pixels + size_t(y) * surface->GetPitch() + size_t(x) * 4, 4,
                           pixel(x, y));
    surface->Unlock(nullptr);
    return graphic;
}

// Coverage of a pixel by a disc, from 0 to 255, with a soft edge.
uint32_t DiscCoverage(double dx, double dy, double radius)
{
    // The edge fades over one pixel centred on the radius. With radius 19, a distance of 18.5
    // gives 255, 19 gives 127 and 19.5 gives 0.
    const double distance = std::sqrt(dx * dx + dy * dy);
    return uint32_t(std::clamp(radius - distance + 0.5, 0.0, 1.0) * 255.0);
}

// The pointer: an arrow in white with a dark edge.
const char* const s_arrow[] = {
    "X...........", "XX..........", "XWX.........", "XWWX........", "XWWWX.......", "XWWWWX......",
    "XWWWWWX.....", "XWWWWWWX....", "XWWWWWWWX...", "XWWWWWWWWX..", "XWWWWWXXXXX.", "XWWXWWX.....",
    "XWX.XWWX....", "XX..XWWX....", "X....XWWX...", ".....XWWX...", "......XX....",
};

// Where the premium squares of the board are, by their distance from the centre.
uint32_t SquareColour(int32_t column, int32_t row)
{
    // Taking absolute distances from square (7, 7) folds the board's four quadrants into one, so
    // each rule below colours all its mirror images.
    const int32_t dx = std::abs(column - 7);
    const int32_t dy = std::abs(row - 7);
    // This test has to come before the diagonal one: a corner has dx = dy = 7 and would otherwise
    // match that too.
    if ((dx == 7 && (dy == 7 || dy == 0)) || (dy == 7 && dx == 0))
        return Rgb555(200, 60, 50);
    // With the corners already taken, this covers the diagonal distances 3 to 6; distances 1 and 2
    // fall through to the later rules.
    if (dx == dy && dx >= 3)
        return Rgb555(230, 150, 140);
    if ((dx == 2 && dy == 6) || (dx == 6 && dy == 2) || (dx == 2 && dy == 2))
        return Rgb555(60, 110, 190);
    if ((dx == 1 && dy == 1) || (dx == 4 && dy == 0) || (dx == 0 && dy == 4))
        return Rgb555(150, 190, 220);
    return Rgb555(222, 206, 170);
}
} // namespace

CShellDemoScene::CShellDemoScene() = default;

CShellDemoScene::~CShellDemoScene() = default;

bool CShellDemoScene::Build(CDrawingPipeline* pipeline)
{
    m_pipeline = pipeline;
    if (!pipeline)
        return false;
    // The order of these calls sets the stacking, as each new top layer covers the earlier ones.
    // The pointer must therefore come last and the help just before it. The background is the
    // 16-bit layer and takes Rgb555 colours; the others are 32-bit.
    m_background = pipeline->AddLayerBottom(0, 0, kWidth, kHeight, 2, 0);
    m_ball = pipeline->AddLayerTop(0, 0, kBallSize, kBallSize, 4, 1);
    // The ripple layer waits wholly outside the screen until the first click moves it.
    m_ripple = pipeline->AddLayerTop(-kRippleSize, -kRippleSize, kRippleSize, kRippleSize, 4, 1);
    m_title = pipeline->AddLayerTop(0, 16, kWidth, 20, 4, 1);
    m_typed = pipeline->AddLayerTop(0, 548, kWidth, 20, 4, 1);
    m_status = pipeline->AddLayerTop(0, 572, kWidth, 20, 4, 1);
    m_help = pipeline->AddLayerTop(160, 170, 480, 220, 4, 1);
    m_pointer = pipeline->AddLayerTop(kWidth / 2, kHeight / 2, 12, 17, 4, 1);
    // The panel is drawn once below and stays hidden until ShowHelp activates its layer.
    pipeline->SetLayerActive(m_help, 0);

    m_ballGraphic = MakeGraphic(
        kBallSize, kBallSize,
        [](int32_t x, int32_t y)
        {
            // Adding 0.5 measures from the pixel's centre, which keeps the disc symmetrical in a
            // graphic of even size.
            const double dx = x + 0.5 - kBallSize / 2.0;
            const double dy = y + 0.5 - kBallSize / 2.0;
            // The radius of 19 is one less than half the graphic, which leaves room for the soft
            // edge.
            const uint32_t a = DiscCoverage(dx, dy, kBallSize / 2.0 - 1);
            // Lit from the top left.
            const double light = std::clamp(
                1.0 - std::sqrt((dx + 8) * (dx + 8) + (dy + 8) * (dy + 8)) / 34.0, 0.0, 1.0);
            // At the bright spot, 8 pixels left of and above the centre, light is 1 and the colour
            // (255, 150, 80). From 34 pixels away it is 0, giving (90, 30, 20).
            return Premultiplied(uint32_t(90 + 165 * light), uint32_t(30 + 120 * light),
                                 uint32_t(20 + 60 * light), a);
        });
    m_pointerGraphic = MakeGraphic(12, 17,
                                   [](int32_t x, int32_t y)
                                   {
                                       // The size passed to MakeGraphic must match the table's 17
                                       // rows of 12 characters, since the indices are not checked
                                       // here. Dots become fully transparent pixels.
                                       const char c = s_arrow[y][x];
                                       return c == 'X'   ? Premultiplied(20, 20, 20, 255)
                                              : c == 'W' ? Premultiplied(255, 255, 255, 255)
                                                         : 0u;
                                   });
    for (int32_t frame = 0; frame < 5; ++frame)
    {
        // The five rings grow and fade: radii 8, 13.5, 19, 24.5 and 30, strengths 230, 190, 150,
        // 110 and 70. The largest still fits the 64-pixel graphic, whose half is 32.
        const double radius = 8.0 + 5.5 * frame;
        const uint32_t strength = uint32_t(230 - 40 * frame);
        m_rippleFrames.push_back(
            MakeGraphic(kRippleSize, kRippleSize,
                        [=](int32_t x, int32_t y)
                        {
                            const double dx = x + 0.5 - kRippleSize / 2.0;
                            const double dy = y + 0.5 - kRippleSize / 2.0;
                            // Subtracting a disc 3 pixels smaller leaves a ring. The smaller
                            // disc's coverage is at most that of the larger, so the unsigned
                            // difference cannot wrap.
                            const uint32_t outer = DiscCoverage(dx, dy, radius);
                            const uint32_t inner = DiscCoverage(dx, dy, radius - 3);
                            return Premultiplied(255, 250, 220, (outer - inner) * strength / 255);
                        }));
    }
    if (!m_ballGraphic || !m_pointerGraphic)
        return false;
    for (const auto& frame : m_rippleFrames)
        if (!frame)
            return false;

    DrawBackground();
    // The ball and the arrow are drawn into their layers just once; from here on only the layers
    // move.
    m_pipeline->DrawGraphic(m_ball, m_ballGraphic.get(), 0, 0, nullptr);
    m_pipeline->DrawGraphic(m_pointer, m_pointerGraphic.get(), 0, 0, nullptr);
    DrawTextLine(m_title, kWidth,
                 "LEXAVANT SHELL DEMO - TYPE, CLICK, F1 HELP, F11 SCREEN, ESC QUITS", 0xFFF0C0);
    SetTypedText("");
    SetStatus("");

    // Coordinates are relative to the help layer, so the panel starts at 0, 0 and must match the
    // layer's 480 x 220 size.
    const CCoreRect panel{0, 0, 480, 220};
    m_pipeline->FillRect(m_help, &panel, Premultiplied(24, 30, 48, 215));
    m_pipeline->DrawRectangle(m_help, &panel, 0xFFF0C060);
    const char* const lines[] = {"HELP",
                                 "",
                                 "MOVE THE POINTER: IT FOLLOWS",
                                 "CLICK: PUT A TILE",
                                 "TYPE: THE LINE BELOW",
                                 "BACKSPACE: RUB OUT",
                                 "F11: FULL SCREEN",
                                 "ESC OR F1: CLOSE THIS"};
    int32_t y = 14;
    for (const char* line : lines)
    {
        m_pipeline->DrawText(m_help, &m_font, 24, y, line, 0, nullptr, 0xFFFFFF);
        y += 24;
    }
    return true;
}

void CShellDemoScene::DrawBackground()
{
    const CCoreRect all{0, 0, kWidth, kHeight};
    m_pipeline->FillRect(m_background, &all, Rgb555(120, 74, 40));
    // Each 24-pixel step paints a lighter stripe of 6 pixels and leaves 18 of the base colour, to
    // look like wood grain.
    for (int32_t band = 0; band < kHeight; band += 24)
    {
        const CCoreRect grain{0, band, kWidth, band + 6};
        m_pipeline->FillRect(m_background, &grain, Rgb555(132, 84, 46));
    }
    // Fifteen cells of 32 make a 480-pixel board; with the 8-pixel border the frame spans 152 to
    // 648 across and 52 to 548 down, ending where the typed line's layer begins.
    const CCoreRect frame{kBoardLeft - 8, kBoardTop - 8, kBoardLeft + 15 * kCell + 8,
                          kBoardTop + 15 * kCell + 8};
    m_pipeline->FillRect(m_background, &frame, Rgb555(60, 36, 20));
    for (int32_t row = 0; row < 15; ++row)
        for (int32_t column = 0; column < 15; ++column)
        {
            const int32_t left = kBoardLeft + column * kCell;
            const int32_t top = kBoardTop + row * kCell;
            // Each square is inset by one pixel on every side, so the dark frame colour shows
            // through as grid lines.
            const CCoreRect square{left + 1, top + 1, left + kCell - 1, top + kCell - 1};
            m_pipeline->FillRect(m_background, &square, SquareColour(column, row));
        }
}

void CShellDemoScene::DrawTextLine(uint32_t layer, int32_t width, const std::string& text,
                                   uint32_t colour)
{
    // The height of 20 is that of the title, typed and status layers. Without erasing first, the
    // old text would remain under the new.
    const CCoreRect all{0, 0, width, 20};
    m_pipeline->EraseRect(layer, &all, nullptr);
    // Centring takes the advance of a space for every character, so it relies on a font of fixed
    // width.
    const int32_t textWidth = int32_t(text.size()) * m_font.GetCharAdvance(' ');
    m_pipeline->DrawText(layer, &m_font, (width - textWidth) / 2, 0, text.c_str(), 0, nullptr,
                         colour);
}

void CShellDemoScene::MoveBall(int32_t time)
{
    // Bounces between the edges, a little slower across than down.
    auto bounce = [](int32_t t, int32_t span)
    {
        // The position climbs from 0 to span and back again. For span 760 the period is 1520, so t
        // = 1000 gives 520.
        const int32_t period = 2 * span;
        const int32_t p = t % period;
        return p < span ? p : period - p;
    };
    // The ball's left edge stays within 0 to 760 and its top within 40 to 510. At time 6000 it
    // stands at x = 520, y = 230.
    const int32_t x = bounce(time / 6, kWidth - kBallSize);
    const int32_t y = 40 + bounce(time / 8, kHeight - 90 - kBallSize);
    // Several updates can fall on the same pixel, and then the layer is left alone. The initial -1
    // matches no position for a non-negative time, so the first call does move it.
    if (x == m_ballX && y == m_ballY)
        return;
    m_ballX = x;
    m_ballY = y;
    m_pipeline->MoveLayer(m_ball, int16_t(x), int16_t(y));
}

void CShellDemoScene::MovePointer(int32_t x, int32_t y)
{
    // The arrow's tip is the graphic's top left pixel, so the mouse position needs no offset.
    m_pipeline->MoveLayer(m_pointer, int16_t(x), int16_t(y));
}

void CShellDemoScene::PlaceTile(int32_t x, int32_t y, int32_t time)
{
    // The 26-pixel tile is centred on the click itself and is not aligned to a board square.
    const CCoreRect tile{x - 13, y - 13, x + 13, y + 13};
    m_pipeline->FillRect(m_background, &tile, Rgb555(246, 232, 196));
    m_pipeline->DrawRectangle(m_background, &tile, Rgb555(150, 120, 80));
    // The ripple layer is centred on the click too: a click at 400, 300 puts it at 368, 268.
    m_pipeline->MoveLayer(m_ripple, int16_t(x - kRippleSize / 2), int16_t(y - kRippleSize / 2));
    const CCoreRect all{0, 0, kRippleSize, kRippleSize};
    // A click during a running ripple would otherwise leave the old ring in the layer.
    m_pipeline->EraseRect(m_ripple, &all, nullptr);
    // These are borrowed pointers: m_rippleFrames keeps ownership and must stay unchanged while
    // the animation uses them.
    std::vector<CCoreGraphic*> frames;
    for (const auto& frame : m_rippleFrames)
        frames.push_back(frame.get());
    // Replacing the object drops a ripple still in progress, so there is at most one at a time.
    m_rippleAnimation = std::make_unique<CCoreAnimationCentered>();
    m_rippleAnimation->Init(m_pipeline, m_ripple, time, 60, int32_t(frames.size()), frames.data(),
                            kRippleSize / 2, kRippleSize / 2);
}

void CShellDemoScene::UpdateRipple(int32_t time)
{
    // There is no animation before the first click or after a ripple has ended.
    if (!m_rippleAnimation)
        return;
    // Each ring erases the one before; the update after the last erases that too.
    m_rippleAnimation->Update(time, 1);
    if (!m_rippleAnimation->IsActive())
        m_rippleAnimation.reset();
}

void CShellDemoScene::SetTypedText(const std::string& text)
{
    // The underscore stands in for a cursor: "AB" is shown as "> AB_" and an empty line as "> _".
    DrawTextLine(m_typed, kWidth, "> " + text + "_", 0xFFFFFF);
}

void CShellDemoScene::SetStatus(const std::string& text)
{
    DrawTextLine(m_status, kWidth, text, 0xC0E0FF);
}

void CShellDemoScene::ShowHelp(bool show)
{
    m_pipeline->SetLayerActive(m_help, show ? 1 : 0);
}
