// Speed of the shell's frames on the real screen path (SDL's dummy video driver unless told
// otherwise): a full redraw of a game-like stack of layers, composed, copied to the primary
// surface, converted and uploaded to the window's texture and presented; and a frame in which
// only the pointer moves. Goals: full redraw 5 ms or less, pointer-only frame 0.1 ms or less.

#include "bench/BenchApplication.h"
#include "core/CoreApplication.h"
#include "core/CoreScreen.h"
#include "core/DrawingPipeline.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
class CBenchApplication : public CCoreApplication
{
};

struct SStack
{
    CBenchApplication application;
    CDrawingPipeline* pipeline = nullptr;
    uint32_t cursor = 0;
    bool ready = false;
};

// The application, its window and the layers of a game screen: a 16-bit background, the
// 800 x 506 game layer, the 32-bit menu layer with panels on see-through ground, three small
// blended layers and the pointer.
SStack& Stack()
{
    static SStack* stack = []
    {
        auto* s = new SStack;
        if (!StartBenchApplication(s->application, "LexavantShellBench",
                                   "Software\\Lexavant\\Shell Bench"))
            return s;
        CDrawingPipeline* p = s->application.GetScreen()->GetPipeline();
        s->pipeline = p;
        const uint32_t background = p->AddLayerBottom(0, 0, 800, 600, 2, 0);
        const uint32_t game = p->AddLayerTop(0, 0, 800, 506, 2, 0);
        const uint32_t menu = p->AddLayerTop(0, 0, 800, 600, 4, 1);
        const CCoreRect all{0, 0, 800, 600};
        p->FillRect(background, &all, 0x2945);
        for (int32_t row = 0; row < 15; ++row)
            for (int32_t column = 0; column < 15; ++column)
            {
                const CCoreRect square{160 + 32 * column, 20 + 32 * row, 191 + 32 * column,
                                       51 + 32 * row};
                p->FillRect(game, &square, uint32_t(0x6B5A + 0x0421 * ((row + column) % 3)));
            }
        for (int32_t panel = 0; panel < 4; ++panel)
        {
            const CCoreRect r{10 + 200 * panel, 510, 190 + 200 * panel, 590};
            p->FillRect(menu, &r, 0xC0303850);
            const CCoreRect button{30 + 200 * panel, 530, 170 + 200 * panel, 570};
            p->FillRect(menu, &button, 0xFFC0A060);
        }
        for (int32_t i = 0; i < 3; ++i)
        {
            const uint32_t small = p->AddLayerTop(100 + 220 * i, 150, 100, 100, 4, 1);
            const CCoreRect r{10, 10, 90, 90};
            p->FillRect(small, &r, 0x80204080);
        }
        s->cursor = p->AddLayerTop(400, 300, 41, 41, 4, 1);
        const CCoreRect arrow{0, 0, 20, 30};
        p->FillRect(s->cursor, &arrow, 0xFFFFFFFF);
        s->application.GetScreen()->Render();
        s->ready = true;
        return s;
    }();
    return *stack;
}

void BM_FullRedraw(benchmark::State& state)
{
    SStack& stack = Stack();
    if (!stack.ready)
    {
        state.SkipWithError("the application did not start");
        return;
    }
    for (auto _ : state)
    {
        stack.pipeline->InvalidateAll();
        stack.application.GetScreen()->Render();
    }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

// The composition alone, without the copy to the window.
void BM_FullRedrawComposeOnly(benchmark::State& state)
{
    SStack& stack = Stack();
    if (!stack.ready)
    {
        state.SkipWithError("the application did not start");
        return;
    }
    for (auto _ : state)
    {
        stack.pipeline->InvalidateAll();
        stack.pipeline->Render();
    }
}
BENCHMARK(BM_FullRedrawComposeOnly)->Unit(benchmark::kMillisecond);

void BM_PointerOnlyFrame(benchmark::State& state)
{
    SStack& stack = Stack();
    if (!stack.ready)
    {
        state.SkipWithError("the application did not start");
        return;
    }
    int16_t x = 400;
    for (auto _ : state)
    {
        x = x == 400 ? 403 : 400;
        stack.pipeline->MoveLayer(stack.cursor, x, 300);
        stack.application.GetScreen()->Render();
    }
}
BENCHMARK(BM_PointerOnlyFrame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
