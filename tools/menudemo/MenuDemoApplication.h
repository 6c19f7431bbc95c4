#pragma once

#include "core/CoreApplication.h"
#include "guisys/GuiSysCoreHook.h"

#include "plat/PlatInputScript.h"

#include <cstdint>
#include <map>
#include <string>

// The menu demonstration's application: the engine's shell with the menu system started and a
// state machine of four screens, one per demonstration menu file, switched from a bar at the
// bottom of each. Scripted input is played at the start of its frames; a snap writes what the
// window shows at the end of its frame as NAME.png.
class CMenuDemoApplication : public CCoreApplication
{
public:
    CMenuDemoApplication();
    // The hook goes before the base class's own shutdown could reach it.
    ~CMenuDemoApplication() override;

    bool Initialize(const CCoreAppInitRecord* record, CoreInstanceHandle instance,
                    int32_t showCommand, CoreWindowHandle* outWindow) override;
    void Tick() override;
    void CreateStateMachine() override;

    // The run ends after frameLimit frames (0: no limit).
    void SetScript(CPlatInputScript script, std::map<uint32_t, std::string> snaps,
                   uint32_t frameLimit, std::string pngFolder);
    uint32_t GetFrame() const { return m_frame; }
    // False when a snap could not be written.
    bool SnapsWritten() const { return m_snapsWritten; }

private:
    void Snap(const std::string& name);

    CGuiSysCoreHook m_menuHook;
    CPlatInputScript m_script;
    std::map<uint32_t, std::string> m_snaps;
    uint32_t m_frameLimit = 0;
    uint32_t m_frame = 0;
    std::string m_pngFolder;
    CoreWindowHandle m_window = nullptr;
    bool m_snapsWritten = true;
};
