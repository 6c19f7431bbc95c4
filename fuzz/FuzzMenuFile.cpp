// A menu file, loaded, its draw stack built and its items asked for under a few points.

#include "fuzz/FuzzSupport.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysHitTests.h"
#include "guisys/GuiSysMenuFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWriteInput("Input.mnu", data, size);
    GuiSysContext().m_screenWidth = 800;
    GuiSysContext().m_screenHeight = 600;
    LoadMenuFile(path.c_str());
    BuildDrawStack();
    int16_t menu = 0, item = 0;
    for (int32_t at = 0; at < 800; at += 97)
    {
        FindItemAt(at, at * 3 / 4, &menu, &item);
        FindGameItemAt(at, at * 3 / 4, &menu, &item);
        FindShortcutItem(at % 100, &menu, &item);
    }
    GuiSysRebuildContext();
    g_GuiSysGraphicsManager.UnloadAll();
    FuzzClearScratch();
    return 0;
}
