// A demonstration of the engine's shell: an 800 x 600 window with a layered scene (a board, a
// moving ball, text lines, the pointer), run by the state machine. It follows the mouse and
// the keyboard and ends on Escape.
//
//   shelldemo [--fullscreen] [--script FILE] [--frames N] [--png FILE]
//
// --script plays recorded input (see plat/PlatInputScript.h) on a clock that advances 16 ms a
// frame, so that a run is the same every time; --frames ends the run after N frames; --png
// writes what the window shows at the end. Headless with LEXAVANT_HEADLESS=1 or
// SDL_VIDEODRIVER=dummy.

#include "core/CoreScreen.h"
#include "tools/shelldemo/ShellDemoApplication.h"
#include "tools/shelldemo/ShellDemoPng.h"

#include "plat/PlatClock.h"
#include "plat/PlatPresenter.h"
#include "plat/PlatWindow.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace
{
// The demonstration's own settings, under its own registry key.
CCoreAppInitRecord DemoRecord()
{
    CCoreAppInitRecord record;
    record.m_applicationName = "LexavantShellDemo";
    record.m_windowClassName = "LEXAVANTSHELLDEMO";
    record.m_registryKeyPath = "Software\\Lexavant\\Shell Demo";
    record.m_defaultFontArchive = "Alliance10.vkf";
    record.m_soundArchive = "Lexavant.vks";
    record.m_windowStyle = 0x80000000;
    record.m_windowWidth = 800;
    record.m_windowHeight = 600;
    record.m_bitDepth = 16;
    record.m_screenWidth = 1280;
    record.m_screenHeight = 1024;
    record.m_iconResourceId = 101;
    record.m_majorVersion = 1;
    record.m_zoneVersion = 1;
    record.m_useDirectDraw = 1;
    // It plays no sound, and its folder holds no sound archive to start the engine with.
    record.m_soundEngine = 0;
    record.m_screenUsesPipeline = 1;
    record.m_menuSystem = 1;
    record.m_stateMachine = 1;
    record.m_keyListHolder = 1;
    record.m_defaultFontArchiveFlag = 1;
    record.m_moviePlayers = 1;
    return record;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: shelldemo [--fullscreen] [--script FILE] [--frames N] [--png FILE]\n");
    return 2;
}

// Scripted runs go by a clock of their own: 16 ms a frame.
class CFrameClock : public IPlatClock
{
public:
    uint32_t Milliseconds() override { return m_now; }
    void Advance() { m_now += 16; }

private:
    uint32_t m_now = 1000;
};

class CScriptedDemo : public CShellDemoApplication
{
public:
    void Tick() override
    {
        if (m_clock)
            m_clock->Advance();
        CShellDemoApplication::Tick();
    }
    CFrameClock* m_clock = nullptr;
};
} // namespace

int main(int argc, char** argv)
{
    bool fullScreen = false;
    std::string scriptFile;
    std::string pngFile;
    uint32_t frames = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--fullscreen")
            fullScreen = true;
        else if (option == "--script" && i + 1 < argc)
            scriptFile = argv[++i];
        else if (option == "--png" && i + 1 < argc)
            pngFile = argv[++i];
        else if (option == "--frames" && i + 1 < argc)
            frames = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else
            return Usage();
    }

    CFrameClock clock;
    CScriptedDemo demo;
    if (!scriptFile.empty())
    {
        CPlatInputScript script;
        std::string error;
        if (!CPlatInputScript::Read(scriptFile, &script, &error))
        {
            std::fprintf(stderr, "shelldemo: %s: %s\n", scriptFile.c_str(), error.c_str());
            return 1;
        }
        demo.SetScript(std::move(script), frames);
        PlatSetClock(&clock);
        demo.m_clock = &clock;
    }
    else
        demo.SetScript(CPlatInputScript(), frames);

    const CCoreAppInitRecord record = DemoRecord();
    CoreWindowHandle window = nullptr;
    if (!demo.Initialize(&record, nullptr, 0, &window))
    {
        PlatSetClock(nullptr);
        return 1;
    }
    if (fullScreen)
        demo.SetFullScreen(1);
    const int32_t lastParam = demo.Run();
    bool pictureWritten = true;
    if (!pngFile.empty())
    {
        // What the last frame drew reaches the window with one more render.
        demo.ServiceSubsystems(0, 0, 1, 0);
        const CPlatPresenter* presenter = window ? window->GetPresenter() : nullptr;
        pictureWritten =
            presenter && WriteShellDemoPng(pngFile, presenter->GetWidth(), presenter->GetHeight(),
                                           presenter->GetPicture());
        if (!pictureWritten)
            std::fprintf(stderr, "shelldemo: could not write %s\n", pngFile.c_str());
    }
    std::printf("shelldemo: %u frames, last message parameter %d\n", demo.GetFrame(), lastParam);
    demo.Shutdown();
    PlatSetClock(nullptr);
    return pictureWritten ? 0 : 1;
}
