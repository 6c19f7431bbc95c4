// Speed of the menu fonts on the built "Alliance10.vkf": drawing an 80-character line into a
// 32-bit layer (the glyphs alone, and through the layer, which also marks what changed), and
// measuring it. Goals: drawing 20 us or less, measuring 1 us or less.

#include "guisys/GameFont.h"
#include "guisys/GameFontArchive.h"
#include "guisys/GuiSysGraphicsManager.h"

#include "core/CoreDirectDraw.h"
#include "core/Layer.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr const char* kLine =
    "The quick brown fox jumps over the lazy dog while the score reaches 1,234 points";

struct SFonts
{
    CPlatDisplay display;
    CGameFontArchive archive;
    CGuiSysGraphicsManager manager;
    CGameFont* font = nullptr;
    CLayer* layer = nullptr;
};

SFonts& Fonts()
{
    static SFonts* fonts = []
    {
        auto* f = new SFonts;
        g_pDirectDraw = &f->display;
        f->archive.ReadArchiveFile("Alliance10.vkf", LEXAVANT_PROGRAM_DIR "/Fonts");
        f->font = f->archive.GetNextFont(nullptr);
        f->manager.LoadFont(LEXAVANT_PROGRAM_DIR "/Fonts/Alliance10.vkf", 0);
        f->layer = new CLayer(1, 0, 0, 800, 40, 4, nullptr, nullptr, 1, 1);
        return f;
    }();
    return *fonts;
}

void BM_DrawTextGlyphs(benchmark::State& state)
{
    SFonts& f = Fonts();
    if (!f.font)
        state.SkipWithError("no Alliance10.vkf in the program folder");
    for (auto _ : state)
        f.font->DrawText(kLine, f.layer->GetSurface(), 4, 10, 0, 0xFFFFFF);
}
BENCHMARK(BM_DrawTextGlyphs)->Unit(benchmark::kMicrosecond);

void BM_DrawTextIntoLayer(benchmark::State& state)
{
    SFonts& f = Fonts();
    if (!f.font)
        state.SkipWithError("no Alliance10.vkf in the program folder");
    for (auto _ : state)
    {
        f.layer->DrawText(f.font, 4, 10, kLine, 0, nullptr, 0xFFFFFF);
        f.layer->GetDirtyList().Clear();
    }
}
BENCHMARK(BM_DrawTextIntoLayer)->Unit(benchmark::kMicrosecond);

void BM_GetStringWidth(benchmark::State& state)
{
    SFonts& f = Fonts();
    if (!f.font)
        state.SkipWithError("no Alliance10.vkf in the program folder");
    for (auto _ : state)
        benchmark::DoNotOptimize(f.manager.GetStringWidth(1, kLine));
}
BENCHMARK(BM_GetStringWidth)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
