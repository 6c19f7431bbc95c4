#pragma once

#include "guisys/GameFontArchive.h"

#include "core/CoreMenuSystemHook.h"

// The menu system's side of the application's start-up and shutdown. It owns the default font
// archive, which every font slot of the menus falls back on, and starts and stops the menu
// system; the program installs it with CCoreApplication::SetMenuSystemHook before Initialize.
class CGuiSysCoreHook : public ICoreMenuSystemHook
{
public:
    void StartFontArchive(const char* name, const char* folder) override;
    void StartMenuSystem(CCoreScreen* screen, int32_t x, int32_t y, int32_t width, int32_t height,
                         int32_t depth, CCoreMouse* mouse, CCoreKeyboard* keyboard) override;
    void StopMenuSystem() override;

    CGameFontArchive* GetDefaultFontArchive() { return &m_defaultFontArchive; }

private:
    CGameFontArchive m_defaultFontArchive;
};
