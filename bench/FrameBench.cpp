// The menus' frame on the busiest demonstration screen (the lists, sliders, drop-down and
// cells of DemoLists, from the program folder the build made), headless: an idle frame, in
// which nothing changes, and a frame that draws everything again. Goals: 0.1 ms and 3 ms or
// less.

#include "bench/BenchApplication.h"
#include "core/CoreApplication.h"
#include "core/CoreFilePaths.h"
#include "guisys/GameFontArchive.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysLifeCycle.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysMenuFile.h"
#include "guisys/GuiSysProcessMenus.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace
{

class CBenchApplication : public CCoreApplication
{
};

struct SScreen
{
    CBenchApplication application;
    std::unique_ptr<CCoreFilePaths> paths;
    CGameFontArchive font;
};

// Row and column give each cell its own number: row 3 holds "30", "31" and "32", and row 12 ends
// with "122".
void AddRows(int16_t owner, int32_t count)
{
    for (int32_t n = 1; n <= count; ++n)
    {
        MenuListRow row;
        InitListRow(&row);
        row.m_owner = owner;
        std::snprintf(row.m_rowText, sizeof row.m_rowText, "Row %d", n);
        for (int32_t column = 0; column < 3; ++column)
            std::snprintf(row.m_cellText[column], GUISYS_CELL_TEXT_SIZE, "%d", n * 10 + column);
        AddListRow(&row);
    }
}

// Built on the first call and kept for the whole run, without being freed. A failed build is kept
// too: the null pointer is what later calls get, so callers must test it.
SScreen* Screen()
{
    static SScreen* screen = []() -> SScreen*
    {
        auto* s = new SScreen;
        if (!StartBenchApplication(s->application, "LexavantFrameBench",
                                   "Software\\Lexavant\\Frame Bench"))
            return nullptr;
        SetProgramFolderOverride(LEXAVANT_PROGRAM_DIR);
        s->paths = std::make_unique<CCoreFilePaths>();
        s->paths->Init(0, nullptr);
        s->font.ReadArchiveFile("Alliance10.vkf", LEXAVANT_PROGRAM_DIR "/Fonts");
        // The menu system is handed pointers to the font, mouse and keyboard inside the screen
        // object, so that object has to outlive every frame.
        InitGuiSys(s->application.GetScreen(), &s->font, 0, 0, 800, 600, 32,
                   &s->application.GetMouse(), &s->application.GetKeyboard());
        // The draw stack is built only if the menu file loaded, because the || stops at the first
        // failure.
        if (!LoadMenuFile("DemoLists.mnu") || !BuildDrawStack())
            return nullptr;
        AddRows(2, 12);
        FillListItems(2, 6);
        AddRows(3, 7);
        FillListItems(3, 5);
        AddRows(6, 4);
        FillListItems(6, 4);
        return s;
    }();
    return screen;
}

// Runs one pass and then clears the mouse buttons, so no press carries over into the next frame.
// Screen() is used here unchecked, so the caller must already have found it non-null.
void Frame(int16_t* menuId, int16_t* itemId)
{
    ProcessMenus(menuId, itemId);
    Screen()->application.GetMouse().ClearButtons();
}

void BM_IdleFrame(benchmark::State& state)
{
    if (!Screen())
    {
        state.SkipWithError("the demonstration's menus could not be loaded");
        return;
    }
    int16_t menuId = 0;
    int16_t itemId = 0;
    // Three untimed frames come first, so that the initial drawing is not counted as idle time.
    for (int32_t i = 0; i < 3; ++i)
        Frame(&menuId, &itemId);
    for (auto _ : state)
        Frame(&menuId, &itemId);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_FullRedraw(benchmark::State& state)
{
    if (!Screen())
    {
        state.SkipWithError("the demonstration's menus could not be loaded");
        return;
    }
    int16_t menuId = 0;
    int16_t itemId = 0;
    for (auto _ : state)
    {
        // Asked for again before each frame; a single request ahead of the loop would leave the
        // later passes measuring idle frames. Its own cost is part of the result.
        RefreshMenu(-99, -99);
        Frame(&menuId, &itemId);
    }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
