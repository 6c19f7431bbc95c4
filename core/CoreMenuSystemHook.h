#pragma once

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
};
