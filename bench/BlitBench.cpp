// Speed of every blit kernel (megapixels per second over a full 800 x 600 screen) and of
// composing a whole frame from a game-like stack of layers onto a 16-bit 565 back buffer.

#include "core/CoreBlitKernels.h"
#include "core/CoreBlitter.h"
#include "core/CoreCrc32.h"
#include "core/CoreDXSurface.h"
#include "core/CoreDirectDraw.h"
#include "core/CorePaletteTable.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{
using C = ECoreFormatClass;

constexpr uint32_t WIDTH = 800;
constexpr uint32_t HEIGHT = 600;

// Gives the bit depth and then the red, green, blue and alpha masks for a format class. An alpha
// mask of 0 means the format carries no alpha; Bits8 takes the default branch, as its colours come
// from a palette.
CCorePixelFormat FormatOf(C formatClass)
{
    switch (formatClass)
    {
    case C::Bits32:
        return {32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
    case C::Bits24:
        return {24, 0xFF0000, 0x00FF00, 0x0000FF, 0};
    // A 15-bit colour in the low two bytes, with eight bits of alpha in the third.
    case C::Bits24A:
        return {24, 0x7C00, 0x03E0, 0x001F, 0xFF0000};
    case C::Bits565:
        return {16, 0xF800, 0x07E0, 0x001F, 0};
    case C::Bits555:
        return {16, 0x7C00, 0x03E0, 0x001F, 0x8000};
    default:
        return {8, 0, 0, 0, 0};
    }
}

// The display is made on the first call and lives until the program ends. Content calls this
// before it creates a surface, so the global pointer is set by then.
CPlatDisplay& Display()
{
    static CPlatDisplay display(WIDTH, HEIGHT);
    g_pDirectDraw = &display;
    return display;
}

// Builds 256 four-byte entries with the alpha in the last byte. The contents are the same on every
// call, so the checksum handed over with them is the same too.
int32_t Palette()
{
    uint8_t entries[1024];
    for (int i = 0; i < 256; ++i)
    {
        // Every fourth entry is opaque, the others use their index as alpha, and the colours are
        // scaled to match. Entry 100 becomes 100, 155, 127, 255; entry 101 becomes 40, 60, 50,
        // 101. No colour byte exceeds its alpha.
        const uint8_t a = i % 4 == 0 ? 255 : uint8_t(i);
        entries[4 * i] = uint8_t(i * a / 255);
        entries[4 * i + 1] = uint8_t((255 - i) * a / 255);
        entries[4 * i + 2] = uint8_t(a / 2);
        entries[4 * i + 3] = a;
    }
    return CorePaletteTable().AddPalette(ComputeCrc32(entries, sizeof entries, 0xFFFFFFFF),
                                         entries);
}

// Picture-like content in 8 x 8 blocks: see-through ones (the given share), opaque ones, and
// a few of anti-aliased edge pixels; colours premultiplied.
std::unique_ptr<CCoreDXSurface> Content(C formatClass, uint32_t width, uint32_t height,
                                        uint32_t seed, uint32_t clearPercent = 30,
                                        uint32_t edgePercent = 10)
{
    Display();
    auto surface = std::make_unique<CCoreDXSurface>();
    const CCorePixelFormat format = FormatOf(formatClass);
    surface->Initialize(width, height, &format);
    if (formatClass == C::Bits8)
        surface->SetPaletteIndex(Palette());
    // A fixed seed gives the same picture on every run, which keeps timings comparable.
    std::mt19937 random(seed);
    // Rounded up so that a partial block at the right or bottom edge has an entry too: 800 x 506
    // needs 100 x 64 blocks.
    std::vector<uint32_t> blocks(((width + 7) / 8) * ((height + 7) / 8));
    for (uint32_t& block : blocks)
        block = random() % 100;
    uint8_t* pixels = surface->Lock(nullptr, 0);
    const uint32_t bytes = surface->GetBytesPerPixel();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t block = blocks[(y / 8) * ((width + 7) / 8) + x / 8];
            // The block's roll from 0 to 99 picks its kind. With the default shares, 0 to 29 is
            // clear, 30 to 39 is edge and 40 to 99 is opaque. Edge alpha is drawn anew for each
            // pixel, from 1 to 254, so it never reaches either extreme.
            const uint32_t alpha = block < clearPercent                 ? 0
                                   : block < clearPercent + edgePercent ? 1 + random() % 254
                                                                        : 255;
            const uint32_t colour = random();
            uint32_t value = 0;
            switch (formatClass)
            {
            case C::Bits32:
                // Each channel is scaled by alpha before packing: a channel of 200 at alpha 128 is
                // stored as 100.
                value = alpha << 24 | ((colour & 0xFF) * alpha / 255) << 16 |
                        (((colour >> 8) & 0xFF) * alpha / 255) << 8 |
                        ((colour >> 16) & 0xFF) * alpha / 255;
                break;
            case C::Bits24A:
                // The colour is not scaled here, only zeroed where alpha is 0.
                value = alpha << 16 | ((colour & 0x7FFF) & (alpha ? 0x7FFF : 0));
                break;
            case C::Bits555:
                // One bit of alpha cannot hold an edge value, so edge pixels count as opaque.
                value = (colour & 0x7FFF) | (alpha ? 0x8000 : 0);
                break;
            case C::Bits8:
                // The remainder plus one stays within 1 to 255, so index 0 appears only in clear
                // blocks.
                value = alpha ? 1 + colour % 255 : 0;
                break;
            default:
                // The formats without alpha keep the random colour, whatever kind the block is.
                value = colour;
            }
            // Copies just the pixel's own bytes, which also suits three-byte pixels that sit at
            // unaligned addresses. Rows are stepped by the pitch, as it may be larger than width
            // times bytes.
            std::memcpy(pixels + size_t(y) * surface->GetPitch() + size_t(x) * bytes, &value,
                        bytes);
        }
    surface->Unlock(nullptr);
    return surface;
}

// Both surfaces are made before the loop, so filling them is not timed. The destination is not
// refilled between iterations: a blending kernel works on what its previous pass left there.
void RunKernel(benchmark::State& state, CoreBlitKernel kernel, C from, C to)
{
    auto source = Content(from, WIDTH, HEIGHT, 1);
    auto dest = Content(to, WIDTH, HEIGHT, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(kernel(source.get(), dest.get(), nullptr, nullptr));
    // One pass counts as 0.48 megapixels, and kIsRate divides the total by the measured time: 100
    // passes in one second give 48.
    state.counters["Mpx/s"] = benchmark::Counter(
        double(WIDTH) * HEIGHT * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// The name is used twice, as the label in the report and as the kernel function to call.
#define KERNEL(name, from, to)                                                                     \
    BENCHMARK_CAPTURE(RunKernel, name, name, C::from, C::to)->Unit(benchmark::kMillisecond)

KERNEL(AlphaBlt32To32, Bits32, Bits32);
KERNEL(Blt32To24, Bits32, Bits24);
KERNEL(AlphaBlt32To24, Bits32, Bits24);
KERNEL(Blt32To555, Bits32, Bits555);
KERNEL(AlphaBlt32To555, Bits32, Bits555);
KERNEL(AlphaBlt32To565, Bits32, Bits565);
KERNEL(Blt32To565, Bits32, Bits565);
KERNEL(AlphaBlt32To24A, Bits32, Bits24A);
KERNEL(Blt32To24A, Bits32, Bits24A);
KERNEL(Blt24To32, Bits24, Bits32);
KERNEL(Blt24To555, Bits24, Bits555);
KERNEL(Blt24To565, Bits24, Bits565);
KERNEL(Blt24To24A, Bits24, Bits24A);
KERNEL(Blt565To32, Bits565, Bits32);
KERNEL(Blt565To24, Bits565, Bits24);
KERNEL(Blt565To24A, Bits565, Bits24A);
KERNEL(Blt565To555, Bits565, Bits555);
KERNEL(Blt555To32, Bits555, Bits32);
KERNEL(Blt555To24, Bits555, Bits24);
KERNEL(Blt555To24A, Bits555, Bits24A);
KERNEL(Blt555To565, Bits555, Bits565);
KERNEL(AlphaBlt555To32, Bits555, Bits32);
KERNEL(AlphaBlt555To24, Bits555, Bits24);
KERNEL(AlphaBlt555To24A, Bits555, Bits24A);
KERNEL(AlphaBlt555To565, Bits555, Bits565);
KERNEL(Blt24ATo32, Bits24A, Bits32);
KERNEL(Blt24ATo24, Bits24A, Bits24);
KERNEL(Blt24ATo565, Bits24A, Bits565);
KERNEL(Blt24ATo555, Bits24A, Bits555);
KERNEL(AlphaBlt24ATo32, Bits24A, Bits32);
KERNEL(AlphaBlt24ATo24, Bits24A, Bits24);
KERNEL(AlphaBlt24ATo555, Bits24A, Bits555);
KERNEL(AlphaBlt24ATo565, Bits24A, Bits565);
KERNEL(Blt8To32, Bits8, Bits32);
KERNEL(AlphaBlt8To32, Bits8, Bits32);
KERNEL(Blt8To24, Bits8, Bits24);
// For the 8-bit kernels, the 16-bit destination is a 555 surface.
KERNEL(Blt8To16, Bits8, Bits555);
KERNEL(AlphaBlt8To16, Bits8, Bits555);

// Goes through BltSurface instead of calling a kernel directly, so the time includes its choice of
// how to copy between two 565 surfaces.
void SameFormatCopy(benchmark::State& state)
{
    auto source = Content(C::Bits565, WIDTH, HEIGHT, 1);
    auto dest = Content(C::Bits565, WIDTH, HEIGHT, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(BltSurface(source.get(), dest.get(), nullptr, nullptr, false));
    state.counters["Mpx/s"] = benchmark::Counter(
        double(WIDTH) * HEIGHT * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(SameFormatCopy)->Unit(benchmark::kMillisecond);

// A whole frame as the game redraws it after everything changed: the background, the board
// and tiles layer, the 32-bit menu layer over the whole screen, three popups and the cursor,
// each drawn bottom to top onto the back buffer.
void ComposeFrame(benchmark::State& state)
{
    // Owns its surface and can therefore be moved but not copied. The order in the vector is the
    // drawing order.
    struct CLayer
    {
        std::unique_ptr<CCoreDXSurface> surface;
        int32_t x, y;
        bool transparent;
    };
    std::vector<CLayer> stack;
    // Drawn first and without transparency over the full screen, so each frame starts afresh from
    // the background.
    stack.push_back({Content(C::Bits565, WIDTH, HEIGHT, 3), 0, 0, false});
    // The board with its tiles: mostly opaque; the menu layer: mostly see-through.
    stack.push_back({Content(C::Bits555, WIDTH, 506, 4, 10, 0), 0, 0, true});
    // Shares of 75 and 5 leave about a fifth of the blocks opaque.
    stack.push_back({Content(C::Bits32, WIDTH, HEIGHT, 5, 75, 5), 0, 0, true});
    stack.push_back({Content(C::Bits32, 300, 200, 6), 250, 200, true});
    stack.push_back({Content(C::Bits24A, 200, 120, 7), 40, 420, true});
    stack.push_back({Content(C::Bits32, 160, 90, 8), 600, 20, true});
    stack.push_back({Content(C::Bits32, 32, 32, 9), 400, 300, true});
    auto back = Content(C::Bits565, WIDTH, HEIGHT, 10);
    for (auto _ : state)
        for (const CLayer& layer : stack)
        {
            // Right and bottom lie one past the last pixel: the popup at 250, 200 of size 300 x
            // 200 ends at 550, 400. The casts keep the sums signed, like the layer's position.
            const CCoreRect to{layer.x, layer.y, layer.x + int32_t(layer.surface->GetWidth()),
                               layer.y + int32_t(layer.surface->GetHeight())};
            benchmark::DoNotOptimize(
                BltSurface(layer.surface.get(), back.get(), nullptr, &to, layer.transparent));
        }
    // Counts whole frames, not layers: one iteration draws the entire stack.
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ComposeFrame)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
