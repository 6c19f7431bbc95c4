/*
 * Passes the application's start-up and shutdown calls on to the menu system; StartFontArchive
 * fills the member archive whose address StartMenuSystem then hands to InitGuiSys.
 */
#include "guisys/GuiSysCoreHook.h"

#include "guisys/GuiSysLifeCycle.h"

void CGuiSysCoreHook::StartFontArchive(const char* name, const char* folder)
{
    // A missing archive leaves the fonts empty; it never stops start-up.
    m_defaultFontArchive.ReadArchiveFile(name, folder);
}

void CGuiSysCoreHook::StartMenuSystem(CCoreScreen* screen, int32_t x, int32_t y, int32_t width,
                                      int32_t height, int32_t depth, CCoreMouse* mouse,
                                      CCoreKeyboard* keyboard)
{
    InitGuiSys(screen, &m_defaultFontArchive, x, y, width, height, depth, mouse, keyboard);
}

void CGuiSysCoreHook::StopMenuSystem()
{
    ShutdownGuiSys();
}
