// Speed of the board view on the program folder's art (SDL's dummy video driver unless told
// otherwise): a full redraw of a board holding a game's tiles, composed; and a frame in which
// one cell changes (a tile laid, then taken back). Goal: a one-cell change composed in 0.5 ms or
// less.

#include "bench/BenchApplication.h"
#include "core/CoreApplication.h"
#include "core/CoreFilePaths.h"
#include "core/CoreScreen.h"
#include "core/DrawingPipeline.h"
#include "game/LexavantBoard.h"
#include "game/OrvexHandlerContext.h"
#include "game/PlaySurface.h"
#include "game/TileSet.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
class CBenchApplication : public CCoreApplication
{
};

struct SBoard
{
    CBenchApplication application;
    std::unique_ptr<CCoreFilePaths> paths;
    COrvexHandlerContext context;
    CPlaySurface surface;
    std::unique_ptr<CTileSet> tiles;
    std::unique_ptr<CLexavantBoard> board;
};

SBoard* Board()
{
    static SBoard* board = []() -> SBoard*
    {
        auto* s = new SBoard;
        if (!StartBenchApplication(s->application, "LexavantBoardBench",
                                   "Software\\Lexavant\\Board Bench"))
            return nullptr;
        SetProgramFolderOverride(LEXAVANT_PROGRAM_DIR);
        // The board art is found in the program folder the build made.
        s->paths = std::make_unique<CCoreFilePaths>();
        s->paths->Init(0, nullptr);
        CDrawingPipeline* pipeline = s->application.GetScreen()->GetPipeline();
        const uint32_t layer = pipeline->AddLayerBottom(0, 0, 800, 506, 2, 0);
        s->context.m_registryKeyPath = "Software\\Lexavant\\Board Bench";
        s->surface.m_pipeline = pipeline;
        s->surface.m_handlers = &s->context;
        s->tiles = std::make_unique<CTileSet>(&s->surface);
        if (!s->tiles->Load())
            return nullptr;
        s->surface.m_tileSet = s->tiles.get();
        s->board = std::make_unique<CLexavantBoard>(&s->surface, int32_t(layer), s->tiles.get());
        const char* rows[] = {"quizzes", "jackpot", "wavelet", "foxhole", "dumbing"};
        for (int32_t row = 0; row < 5; ++row)
            for (int32_t col = 0; col < 7; ++col)
                s->board->SetLetter(3 + 2 * row, 4 + col, rows[row][col], 2);
        pipeline->Render();
        return s;
    }();
    return board;
}

void BM_BoardFullRedraw(benchmark::State& state)
{
    SBoard* s = Board();
    if (!s)
    {
        state.SkipWithError("no board (is the program folder built?)");
        return;
    }
    for (auto _ : state)
    {
        s->board->Redraw();
        s->surface.m_pipeline->Render();
    }
}
BENCHMARK(BM_BoardFullRedraw)->Unit(benchmark::kMillisecond);

void BM_BoardOneCellChange(benchmark::State& state)
{
    SBoard* s = Board();
    if (!s)
    {
        state.SkipWithError("no board (is the program folder built?)");
        return;
    }
    bool laid = false;
    for (auto _ : state)
    {
        laid = !laid;
        s->board->SetLetter(1, 1, laid ? 'e' : 0, 0);
        s->surface.m_pipeline->Render();
    }
}
BENCHMARK(BM_BoardOneCellChange)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
