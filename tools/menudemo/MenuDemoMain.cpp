// A demonstration of the menu system: four screens of widgets in every state (buttons and
// pictures; check boxes, options, icons and indicators; lists, scroll bars, sliders and a
// drop-down; windows, movable menus and popups), switched from the bar at the bottom. It
// prints every activation as "activate MENU ITEM" and every value a screen reads.
//
//   menudemo [--script FILE] [--frames N] [--png-dir DIR]
//
// --script plays recorded input in the shell demonstration's format, plus "FRAME snap NAME",
// which writes the window's picture at the end of that frame as DIR/NAME.png; a scripted run
// goes by a clock of 16 ms a frame. --frames ends the run after N frames. The menus and fonts
// are read from the build's program folder. Headless with LEXAVANT_HEADLESS=1.

#include "core/CoreFilePaths.h"
#include "tools/menudemo/MenuDemoApplication.h"

#include "plat/PlatClock.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace
{

CCoreAppInitRecord DemoRecord()
{
    CCoreAppInitRecord record;
    record.m_applicationName = "LexavantMenuDemo";
    record.m_windowClassName = "LEXAVANTMENUDEMO";
    record.m_registryKeyPath = "Software\\Lexavant\\Menu Demo";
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
    std::fprintf(stderr, "usage: menudemo [--script FILE] [--frames N] [--png-dir DIR]\n");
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

class CScriptedDemo : public CMenuDemoApplication
{
public:
    void Tick() override
    {
        if (m_clock)
            m_clock->Advance();
        CMenuDemoApplication::Tick();
    }
    CFrameClock* m_clock = nullptr;
};

// Splits the snaps from the input: "FRAME snap NAME" lines, the rest for the input script.
bool ReadScript(const std::string& path, std::string* input, std::map<uint32_t, std::string>* snaps,
                std::string* error)
{
    std::ifstream file(path);
    if (!file)
    {
        *error = "cannot read " + path;
        return false;
    }
    std::string line;
    for (int32_t number = 1; std::getline(file, line); ++number)
    {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string frame, action, name;
        if (words >> frame >> action && action == "snap")
        {
            if (!(words >> name) || frame.find_first_not_of("0123456789") != std::string::npos)
            {
                *error = "line " + std::to_string(number) + ": snap needs FRAME snap NAME";
                return false;
            }
            (*snaps)[uint32_t(std::stoul(frame))] = name;
            *input += "\n";
            continue;
        }
        *input += line + "\n";
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string scriptFile;
    std::string pngFolder;
    uint32_t frames = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--script" && i + 1 < argc)
            scriptFile = argv[++i];
        else if (option == "--png-dir" && i + 1 < argc)
            pngFolder = argv[++i];
        else if (option == "--frames" && i + 1 < argc)
            frames = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else
            return Usage();
    }

    SetProgramFolderOverride(LEXAVANT_PROGRAM_DIR);
    CFrameClock clock;
    CScriptedDemo demo;
    CPlatInputScript script;
    std::map<uint32_t, std::string> snaps;
    if (!scriptFile.empty())
    {
        std::string input;
        std::string error;
        if (!ReadScript(scriptFile, &input, &snaps, &error) ||
            !CPlatInputScript::Parse(input, &script, &error))
        {
            std::fprintf(stderr, "menudemo: %s: %s\n", scriptFile.c_str(), error.c_str());
            return 1;
        }
        PlatSetClock(&clock);
        demo.m_clock = &clock;
    }
    demo.SetScript(std::move(script), std::move(snaps), frames, pngFolder);

    const CCoreAppInitRecord record = DemoRecord();
    CoreWindowHandle window = nullptr;
    if (!demo.Initialize(&record, nullptr, 0, &window))
    {
        PlatSetClock(nullptr);
        return 1;
    }
    demo.Run();
    std::printf("menudemo: %u frames\n", demo.GetFrame());
    const bool written = demo.SnapsWritten();
    demo.Shutdown();
    PlatSetClock(nullptr);
    return written ? 0 : 1;
}
