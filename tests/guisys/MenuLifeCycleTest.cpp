/*
 * Takes the menu system through start, load, unload and shutdown and checks that what a step added
 * is gone again after its counterpart. The first test makes the calls itself and counts the
 * drawing layers between them; the second lets CCoreApplication start and stop the system through
 * CGuiSysCoreHook. Both finish with a shutdown called a second time.
 */
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysCoreHook.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysDrawWrappers.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysLifeCycle.h"
#include "guisys/GuiSysMenuFile.h"

#include "core/CoreApplication.h"
#include "core/DrawingPipeline.h"
#include "tests/core/GraphicsTestSupport.h"
#include "tests/core/shell/ShellTestSupport.h"
#include "tests/guisys/GuiSysTestSupport.h"
#include "tests/guisys/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Asking for the index of a layer that does not exist serves as a layer count: the answer grows by
// one for each layer added.
constexpr uint32_t kNoSuchLayer = 999;

std::string WindowFile(const std::string& pictures)
{
    // The picture file stands first, in the list ahead of the colour lines. The three menus use
    // graphics 1 to 3, so that file needs at least four pictures.
    std::string text = pictures + "\nBACKGROUND COLOR:0\nText:-1\nHover:1\nNULL\n";
    const char* menus[][2] = {{"1", "0"}, {"2", "3"}, {"3", "8"}};
    for (const auto& menu : menus)
        text += std::string("Menu:") + menu[0] + ",0\nKind:" + menu[1] +
                "\nLevel:0\nVisible:1\nGraphic:" + menu[0] +
                "\nV:0\nA:0\nA:0\nX:-1\nY:-1\nTitle:t\n*\n";
    return text + "~\n";
}

TEST(MenuLifeCycle, LoadingUnloadingAndLoadingWithWindowsLeavesTheLayersAsTheyWere)
{
    CGuiSysDrawingFixture fixture;
    CDrawingPipeline& pipeline = *fixture.m_screen.GetPipeline();
    const uint32_t bare = pipeline.GetLayerIndex(kNoSuchLayer);
    InitGuiSys(&fixture.m_screen, nullptr, 0, 0, 800, 600, 32, nullptr, nullptr);
    const uint32_t started = pipeline.GetLayerIndex(kNoSuchLayer);
    EXPECT_EQ(started, bare + 2) << "the menu layer and the overlay";

    const std::string path = fixture.m_folder.File("Windows.mnu");
    WriteText(path, WindowFile(fixture.WritePictures("Windows.gra", 4)));
    ASSERT_EQ(LoadMenuFile(path.c_str()), 1);
    ASSERT_EQ(BuildDrawStack(), 1);
    const uint32_t loaded = pipeline.GetLayerIndex(kNoSuchLayer);
    // The file's three menus add two layers, not three, since a menu gets a layer of its own only
    // as a window.
    EXPECT_EQ(loaded, started + 2) << "a layer for each window";
    ASSERT_EQ(BuildDrawStack(), 1);
    EXPECT_EQ(pipeline.GetLayerIndex(kNoSuchLayer), loaded) << "a rebuild drops the old layers";
    const SGuiSysContext& context = GuiSysContext();

    ASSERT_EQ(UnloadMenus(), 1);
    EXPECT_EQ(pipeline.GetLayerIndex(kNoSuchLayer), started);
    EXPECT_EQ(UnloadMenus(), 1) << "unloading nothing";
    ASSERT_EQ(LoadMenuFile(path.c_str()), 1);
    ASSERT_EQ(BuildDrawStack(), 1);
    EXPECT_EQ(pipeline.GetLayerIndex(kNoSuchLayer), loaded);

    // The menu graphics drawn with their background saved, and put back.
    const int16_t base = whichloc(GUISYS_FIELD_MENU_ID, 1, 1);
    EXPECT_EQ(GetGraphicWidth(1, 0, -1), 4);
    EXPECT_EQ(GetGraphicWidth(-1, 0, -1), 0);
    EXPECT_EQ(SaveAndDrawGraphic(-1, 0, 0, 0, -1, 0, -1, base), 0);
    // The position -1, -1 asks for the place stored with the graphic, 10 across here. What was
    // behind it is kept in menu 1's header.
    ASSERT_EQ(SaveAndDrawGraphic(1, -1, -1, 0, -1, 0, -1, base), 1);
    const SMenuHeader* header = context.m_menuTable[0]->m_header;
    EXPECT_NE(header->m_savedBackground, nullptr);
    EXPECT_EQ(header->m_savedX, 10) << "the graphic's own position";
    // A restore without a real position is refused and leaves the saved background in place for
    // the next call, which passes the position noted by the draw.
    EXPECT_EQ(RestoreGraphicBackground(1, GUISYS_NONE, 0, 0, 1, 0, -1, base), 0);
    ASSERT_EQ(RestoreGraphicBackground(1, header->m_savedX, header->m_savedY, 0, 1, 0, -1, base),
              1);
    EXPECT_EQ(header->m_savedBackground, nullptr);

    // The menus are still loaded here, so this one call has to remove their two layers as well as
    // the two that InitGuiSys added.
    ShutdownGuiSys();
    EXPECT_EQ(pipeline.GetLayerIndex(kNoSuchLayer), bare);
    ShutdownGuiSys();
    EXPECT_EQ(pipeline.GetLayerIndex(kNoSuchLayer), bare);
}

TEST(MenuLifeCycle, StartUpStartsAndStopsTheMenuSystemThroughTheHook)
{
    GuiSysRebuildContext();
    CDebugRecorder debug;
    CMessageRecorder boxes;
    // Declared before the application, so the hook outlives it.
    CGuiSysCoreHook hook;
    CCoreApplication application;
    application.SetMenuSystemHook(&hook);
    CCoreAppInitRecord record = TestRecord("GuiSysLifeCycle");
    record.m_menuSystem = 1;
    record.m_screenUsesPipeline = 1;
    CoreWindowHandle window = nullptr;
    ASSERT_TRUE(application.Initialize(&record, nullptr, 0, &window))
        << debug.m_text << (boxes.m_messages.empty() ? "" : boxes.m_messages[0]);
    EXPECT_EQ(debug.m_text.find("menu system"), std::string::npos) << debug.m_text;
    EXPECT_NE(g_GuiSysGraphicsManager.GetMenuLayer(), GUISYS_NO_LAYER);
    EXPECT_EQ(GuiSysContext().m_mouse, &application.GetMouse());
    EXPECT_TRUE(boxes.m_messages.empty());
    application.Shutdown();
    EXPECT_EQ(g_GuiSysGraphicsManager.GetMenuLayer(), GUISYS_NO_LAYER);
    EXPECT_EQ(GuiSysContext().m_mouse, nullptr);
    // No expectation follows; a second shutdown just has to return.
    application.Shutdown();
}

} // namespace
