/*
 * Starts an application twice on a program folder that holds one font archive, with the hook set
 * and then without it. With the hook, the start fills the hook's default archive; without it, the
 * archive stays empty and a debug line says so.
 */
#include "guisys/GuiSysCoreHook.h"

#include "guisys/GameFont.h"

#include "core/CoreApplication.h"
#include "core/CoreFilePaths.h"
#include "tests/core/GraphicsTestSupport.h"
#include "tests/core/shell/ShellTestSupport.h"
#include "tests/guisys/FontTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include "plat/PlatRegistryStore.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

TEST(GuiSysCoreHook, StartUpReadsTheDefaultFontArchiveThroughTheHook)
{
    CTemporaryFolder program;
    std::filesystem::create_directories(program.File("Fonts"));
    WriteBytes(program.File("Fonts/Alliance10.vkf"),
               EncodeTestArchive({EdgeCaseFont()}, kEdgeFirst, kEdgeLast));
    SetProgramFolderOverride(program.Path().c_str());
    // Removes a value an earlier run may have stored, so that both starts go by the record below.
    CPlatRegistryStore::Machine().DeleteValue("Software\\Lexavant Tests\\GuiSysHook",
                                              "Default Font Archive");
    for (const bool withHook : {true, false})
    {
        CDebugRecorder debug;
        CMessageRecorder boxes;
        // Declared before the application, which is handed its address, so the hook is destroyed
        // after it.
        CGuiSysCoreHook hook;
        CCoreApplication application;
        if (withHook)
            application.SetMenuSystemHook(&hook);
        CCoreAppInitRecord record = TestRecord("GuiSysHook");
        record.m_defaultFontArchiveFlag = 1;
        record.m_defaultFontArchive = "Alliance10.vkf";
        CoreWindowHandle window = nullptr;
        ASSERT_TRUE(application.Initialize(&record, nullptr, 0, &window));
        const bool skipped = debug.m_text.find("default font archive comes with the menu system") !=
                             std::string::npos;
        CGameFont* font = hook.GetDefaultFontArchive()->GetNextFont(nullptr);
        if (withHook)
        {
            EXPECT_FALSE(skipped) << debug.m_text;
            ASSERT_NE(font, nullptr) << debug.m_text;
            // Advance width 6, right bearing -1 and the added 1 give 6, which shows the records
            // were read too.
            EXPECT_EQ(font->GetCharAdvance('A'), 6);
        }
        else
        {
            EXPECT_TRUE(skipped) << debug.m_text;
            EXPECT_EQ(font, nullptr);
        }
        EXPECT_TRUE(boxes.m_messages.empty());
        application.Shutdown();
    }
    // The override outlives the test's objects, so it is taken back before the temporary folder
    // goes.
    SetProgramFolderOverride(nullptr);
}

} // namespace
