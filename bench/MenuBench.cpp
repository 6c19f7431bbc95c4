// Loading a full menu file and building its draw stack, and filling the list stack.
// Goals: 20 ms and 5 ms or less.

#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysMenuFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// 70 menus of 20 items each, as a generated file would hold them.
std::string WriteFullMenuFile()
{
    const std::string path = (std::filesystem::temp_directory_path() / "MenuBench.mnu").string();
    std::ofstream out(path);
    out << "BACKGROUND COLOR: 0\nDefault text colour: -1\nHover font: 1\nNULL\n";
    for (int menu = 1; menu <= 70; ++menu)
    {
        // Only menu 1 gets kind 0; menus 2 to 70 get kind 1.
        out << "MenuId,Area: " << menu << ",0\nKind: " << (menu == 1 ? 0 : 1)
            << "\nLevel: 0\nVisible: 1\nGraphic: -1\nValue6: 0\nAttr8: 0\nAttr7: 0\nX: -1\nY: "
               "-1\nTitle:menu\n";
        for (int item = 1; item <= 20; ++item)
            out << "# button " << item << "\nId,Attr55,Attr56,Attr58: " << item
                << ",-999,-999,1\nType,RepeatDelay,RepeatRamp,VisibleLines: 3,-999,-999,0\n"
                   "Font,BlinkColour,Blink,BlinkPeriod,BlinkGraphic,ScrollDelay: 2,0,0,0,-2,0\n"
                   "Enabled,Active,Attr63,Attr64: 1,0,1,0\n"
                   "Graphic,Rollover,Overlay0,Overlay1,Overlay2,Overlay3,Attr66: "
                   "-1,-1,-1,-1,-1,-1,-1\n"
                   "Shortcut,ControlCodes: "
                   "0,1\nState,TextColour,RolloverColour,Align,Hover,SelectionColour: "
                   "0,-1,-1,1,0,-1\nGraphic2,Graphic2Area: "
                   "0,0\nAttr18,Colour1,Colour2,Colour3,Colour4: 0,0,0,0,0\n"
                   "Text:A button\n";
        out << "*\n";
    }
    out << "~\n";
    // The stream is closed as the function returns, so the text is fully written before the caller
    // loads the file.
    return path;
}

// One pass reads 70 x 20 = 1400 items and builds the stack from them. The library may call this
// function several times while it settles the iteration count, so each call writes its own file
// and removes it at the end.
void BM_LoadMenuFileAndBuildDrawStack(benchmark::State& state)
{
    const std::string path = WriteFullMenuFile();
    for (auto _ : state)
    {
        LoadMenuFile(path.c_str());
        BuildDrawStack();
    }
    // Rebuilding the context and deleting the file come after the loop and are not timed.
    GuiSysRebuildContext();
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadMenuFileAndBuildDrawStack)->Unit(benchmark::kMillisecond);

void BM_AddListRows(benchmark::State& state)
{
    MenuListRow row;
    for (auto _ : state)
    {
        for (int n = 0; n < GUISYS_MAX_LIST_ROWS; ++n)
        {
            // Owners cycle through 0 to 6, so neighbouring rows belong to different owners: row 6
            // goes to owner 6, row 7 to owner 0 again.
            row.m_owner = int16_t(n % 7);
            AddListRow(&row);
        }
        // The loop above adds as many rows as the limit allows, so they must be cleared before the
        // next pass can add its own. The clearing is timed along with the adding.
        ClearListRows(-1, -1);
    }
}
BENCHMARK(BM_AddListRows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
