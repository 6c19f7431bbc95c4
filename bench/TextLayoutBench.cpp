// Speed of the text boxes' layout on the built "Alliance10.vkf": drawing the last page of a
// 30000-character text in a 400-pixel box (the whole text is walked), and breaking a 20 KB text
// into list rows. Goals: 10 ms and 20 ms or less.

#include "bench/BenchApplication.h"

#include "guisys/GameFontArchive.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysPictures.h"
#include "guisys/GuiSysTextLayout.h"
#include "guisys/GuiSysWrappedRows.h"

#include "core/CoreApplication.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

// The menu that owns the wrapped list rows; the text box itself is in menu 1.
constexpr int16_t kMenu = 2;

// Every picture is a 400 x 600 plate at the origin.
class CPlates : public IGuiSysPictures
{
public:
    int16_t GetX(int32_t, int32_t) override { return 0; }
    int16_t GetY(int32_t, int32_t) override { return 0; }
    int16_t GetWidth(int32_t, int32_t) override { return 400; }
    int16_t GetHeight(int32_t, int32_t) override { return 600; }
    bool IsTransparent(int32_t, int32_t, int32_t, int32_t) override { return false; }
    // Moves are ignored, so the layout finds the same box in each pass.
    void SetX(int32_t, int32_t, int16_t) override {}
    void SetY(int32_t, int32_t, int16_t) override {}
};

class CBenchApplication : public CCoreApplication
{
};

// The menu system keeps plain pointers to the plates and the item held here, so the box must live
// as long as anything is laid out.
struct SBox
{
    CBenchApplication application;
    CGameFontArchive archive;
    CPlates plates;
    SMenuItem* item = nullptr;
    std::string text;
};

std::string Words(size_t length)
{
    static const char* const words[] = {
        "the ", "quick ", "brown ", "fox ", "jumps ",           "over ",
        "a ",   "lazy ",  "dog, ",  "and ", "^C255scores^C000 "};
    std::string text;
    // Steps of 7 through 11 words reach every word before repeating, since 7 and 11 share no
    // factor: the indexes run 0, 7, 3, 10, giving "the lazy fox scores". The last word carries
    // colour codes, so the layout has to deal with them too.
    for (size_t i = 0; text.size() < length; ++i)
        text += words[i * 7 % std::size(words)];
    // The loop stops at or past the wanted length; cutting here makes it exact, even in the middle
    // of a word or a code.
    text.resize(length);
    return text;
}

// Builds a small menu system by hand instead of loading a menu file. This happens once, and a
// failure is remembered as null, so both benchmarks must test the result.
SBox* Box()
{
    static SBox* box = []() -> SBox*
    {
        auto* s = new SBox;
        if (!StartBenchApplication(s->application, "LexavantTextBench",
                                   "Software\\Lexavant\\Text Bench") ||
            !s->archive.ReadArchiveFile("Alliance10.vkf", LEXAVANT_PROGRAM_DIR "/Fonts"))
            return nullptr;
        g_GuiSysGraphicsManager.CreateLayers(s->application.GetScreen(), &s->archive, 0, 0, 800,
                                             600, 4);
        SGuiSysContext& context = GuiSysContext();
        context.m_pictures = &s->plates;
        // Menus 1 and 2 take the next free table slots, since the highest index is raised before
        // each store. Menu 1 gets kind 0 and menu 2 kind 1.
        for (int16_t menu = 1; menu <= kMenu; ++menu)
        {
            auto* block = new SMenuBlock;
            block->m_header = new SMenuHeader;
            block->m_header->m_menuId = menu;
            block->m_header->m_kind = menu == 1 ? 0 : 1;
            block->m_header->m_visible = 1;
            block->m_header->m_x = block->m_header->m_y = -1;
            context.m_menuTable[++context.m_highestMenu] = block;
        }
        s->item = new SMenuItem(0);
        s->item->m_itemId = 1;
        s->item->m_type = 500;
        s->item->m_font = 1;
        s->item->m_enabled = 1;
        s->item->m_textRect = {0, 0, 400, 600};
        // Slot 1 is menu 1 only if the table was empty before the loop above, so nothing may add a
        // menu earlier.
        SMenuBlock* block = context.m_menuTable[1];
        // Stores the item at the current count and then raises the count, so the first item sits
        // at index 0, the index the layout calls pass.
        block->m_items[block->m_header->m_itemCount++] = s->item;
        context.m_menusLoaded = 1;
        // The stack is built last, once the menus, the item and the loaded flag are in place.
        BuildDrawStack();
        return s;
    }();
    return box;
}

void BM_LayoutTextDrawingTheLastPage(benchmark::State& state)
{
    SBox* box = Box();
    if (!box)
    {
        state.SkipWithError("no application or no Alliance10.vkf in the program folder");
        return;
    }
    const std::string text = Words(30000);
    uint16_t position = 0;
    // An untimed pass to learn the number of lines, which the starting line below depends on.
    const int32_t lines = LayoutText(1, 0, text.c_str(), 0, 0, &position, 0, nullptr, nullptr);
    box->item->m_firstLine = int16_t(lines > 30 ? lines - 30 : 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            LayoutText(1, 0, text.c_str(), -1, -1, nullptr, 1, nullptr, nullptr));
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_LayoutTextDrawingTheLastPage)->Unit(benchmark::kMillisecond);

void BM_AddWrappedTextRows(benchmark::State& state)
{
    SBox* box = Box();
    if (!box)
    {
        state.SkipWithError("no application or no Alliance10.vkf in the program folder");
        return;
    }
    const std::string text = Words(20 * 1024);
    int16_t rows = 0;
    for (auto _ : state)
    {
        rows = AddWrappedTextRows(kMenu, 1, 10, 0xFFFFFFFF, 0, text.c_str(), 1);
        // The rows are removed after each pass, so the list does not grow from one to the next;
        // the removal is timed as well.
        ClearListRows(kMenu, -1);
    }
    // The count comes from the last pass alone, not from a sum over all of them.
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_AddWrappedTextRows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
