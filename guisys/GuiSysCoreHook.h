#pragma once

#include "guisys/GameFontArchive.h"

#include "core/CoreMenuSystemHook.h"

// The menu system's side of the application's start-up and shutdown. It owns the default font
// archive, which every font slot of the menus falls back on; the program installs it with
// CCoreApplication::SetMenuSystemHook before Initialize.
class CGuiSysCoreHook : public ICoreMenuSystemHook
{
public:
    void StartFontArchive(const char* name, const char* folder) override;

    CGameFontArchive* GetDefaultFontArchive() { return &m_defaultFontArchive; }

private:
    CGameFontArchive m_defaultFontArchive;
};
