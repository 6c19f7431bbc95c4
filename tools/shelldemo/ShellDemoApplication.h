#pragma once

#include "core/CoreApplication.h"
#include "plat/PlatInputScript.h"
#include "tools/shelldemo/ShellDemoScene.h"

#include <cstdint>
#include <string>

// The demonstration's application: the engine's shell with a state machine of two screens.
class CShellDemoApplication : public CCoreApplication
{
public:
    bool Initialize(const CCoreAppInitRecord* record, CoreInstanceHandle instance,
                    int32_t showCommand, CoreWindowHandle* outWindow) override;
    void Tick() override;
    void CreateStateMachine() override;

    // Scripted input, played at the start of its frames; the run ends after frameLimit frames
    // (0: no limit).
    void SetScript(CPlatInputScript script, uint32_t frameLimit);

    CShellDemoScene& GetScene() { return m_scene; }
    // Milliseconds since start-up.
    int32_t GetTime() const;
    uint32_t GetFrame() const { return m_frame; }
    std::string& GetTypedText() { return m_typed; }

private:
    CShellDemoScene m_scene;
    CPlatInputScript m_script;
    uint32_t m_frameLimit = 0;
    uint32_t m_frame = 0;
    uint32_t m_startTime = 0;
    std::string m_typed;
};
