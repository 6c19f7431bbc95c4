#include "guisys/GuiSysCoreHook.h"

void CGuiSysCoreHook::StartFontArchive(const char* name, const char* folder)
{
    // A missing archive leaves the fonts empty; it never stops start-up.
    m_defaultFontArchive.ReadArchiveFile(name, folder);
}
