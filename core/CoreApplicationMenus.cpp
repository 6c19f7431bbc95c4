// The default font archive and the menu system, as the application starts and stops them.
// Both belong to the menu system, which builds on the engine core and is not part of the
// program yet: until it is, each step its flag asks for says on the debugger output that it
// was skipped. (The menu system will have to install these from above the core, since the
// core may not depend on it.)
//
// What each step does once the menu system exists:
//  - StartFontArchive: CGameFontArchive::ReadArchiveFile on the application's font archive
//    with the settings' default font archive name and data folder 5 ("Fonts"); the result is
//    ignored.
//  - StartMenuSystem: InitGuiSys with the screen, the font archive, 0, 0, the settings' window
//    width, window height and bit depth, the mouse and the keyboard.
//  - StopMenuSystem: ShutdownGuiSys, on every Shutdown (so it must bear being run twice).

#include "core/CoreApplication.h"

#include "core/CoreDebug.h"

void CCoreApplication::StartFontArchive()
{
    CoreDebugPrint2("the default font archive comes with the menu system, not built yet; skipped",
                    "CCoreApplication::Initialize");
}

void CCoreApplication::StartMenuSystem()
{
    CoreDebugPrint2("the menu system is not built yet; skipped", "CCoreApplication::Initialize");
}

void CCoreApplication::StopMenuSystem() {}
