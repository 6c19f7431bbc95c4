// The default font archive and the menu system, as the application starts and stops them.
// Both belong to the menu system, which builds on the engine core: the program installs the
// menu system's hook, and each step goes through it. Without a hook, each step its flag asks
// for says on the debugger output that it was skipped.
//
// What each step does on the menu system's side:
//  - StartFontArchive: CGameFontArchive::ReadArchiveFile on the application's font archive
//    with the settings' default font archive name and data folder 5 ("Fonts"); the result is
//    ignored.
//  - StartMenuSystem: InitGuiSys with the screen, the font archive, 0, 0, the settings' window
//    width, window height and bit depth, the mouse and the keyboard.
//  - StopMenuSystem: ShutdownGuiSys, on every Shutdown (so it must bear being run twice).

#include "core/CoreApplication.h"

#include "core/CoreDebug.h"
#include "core/CoreFilePaths.h"
#include "core/CoreMenuSystemHook.h"

void CCoreApplication::StartFontArchive()
{
    if (m_pMenuSystemHook)
    {
        char folder[CORE_MAX_PATH];
        GetFolderPath(folder, CORE_FOLDER_FONTS, false);
        const char* name = m_settings.m_defaultFontArchive.GetAnsi();
        m_pMenuSystemHook->StartFontArchive(name ? name : "", folder);
        return;
    }
    CoreDebugPrint2("the default font archive comes with the menu system, not built yet; skipped",
                    "CCoreApplication::Initialize");
}

void CCoreApplication::StartMenuSystem()
{
    if (m_pMenuSystemHook)
    {
        m_pMenuSystemHook->StartMenuSystem(m_pScreen, 0, 0, int32_t(m_settings.m_windowWidth),
                                           int32_t(m_settings.m_windowHeight),
                                           int32_t(m_settings.m_bitDepth), &m_mouse, &m_keyboard);
        return;
    }
    CoreDebugPrint2("the menu system comes with its hook, not installed; skipped",
                    "CCoreApplication::Initialize");
}

void CCoreApplication::StopMenuSystem()
{
    if (m_pMenuSystemHook)
        m_pMenuSystemHook->StopMenuSystem();
}
