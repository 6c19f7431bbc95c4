#pragma once

#include <cstdint>

class CCoreKeyboard;
class CCoreMouse;
class CCoreScreen;

// What the application asks of the menu system, which builds on the core and so cannot be
// called from it directly: the menu system's side implements this, and the program installs
// it in the application before Initialize. Without one, the steps say they were skipped.
class ICoreMenuSystemHook
{
public:
    virtual ~ICoreMenuSystemHook() = default;

    // Reads the default font archive of that name from the folder (the "Fonts" data folder);
    // a failure leaves the archive empty and start-up goes on.
    virtual void StartFontArchive(const char* name, const char* folder) = 0;

    // Starts the menu system on the screen's drawing pipeline, over the menu area given, with
    // the program's mouse and keyboard.
    virtual void StartMenuSystem(CCoreScreen* screen, int32_t x, int32_t y, int32_t width,
                                 int32_t height, int32_t depth, CCoreMouse* mouse,
                                 CCoreKeyboard* keyboard) = 0;
    // Stops it; runs on every shutdown, so twice does no harm.
    virtual void StopMenuSystem() = 0;
};
