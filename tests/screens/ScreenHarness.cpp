#include "tests/screens/ScreenHarness.h"

#include "core/CoreFilePaths.h"
#include "core/CoreState.h"
#include "core/CoreStateMachine.h"
#include "game/SoundEventHandler.h"
#include "plat/PlatInput.h"
#include "plat/PlatUserHome.h"
#include "screens/InterfaceStateIds.h"
#include "screens/InterfaceStateMachine.h"
#include "screens/MenuScreenState.h"
#include "screens/ScreenPicture.h"
#include "screens/ScreenScript.h"
#include "screens/ScreenServices.h"
#include "wordgame/RegistryValue.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
std::vector<std::string> g_sounds;
std::vector<int32_t> g_created;

// A plain function without a harness pointer, so it writes to the shared list. A null name is kept
// as an empty string, because a std::string cannot be built from null.
void RecordSound(const char* name)
{
    g_sounds.push_back(name ? name : "");
}

std::vector<int32_t> g_standIns;
int32_t g_standInParameter = -1;

// A screen that shows and does nothing but keep the parameter it was entered with.
class CStandInState : public CCoreState
{
public:
    explicit CStandInState(int32_t id) : CCoreState(id) {}
    void Enter(CCoreStateTransition* record) override
    {
        if (!ReadScreenParameter(record, &g_standInParameter))
            g_standInParameter = -1;
    }
    void Process(CCoreStateMachine*) override {}
    void Exit(CCoreStateMachine*) override {}
};

class CHarnessStateMachine : public CInterfaceStateMachine
{
public:
    CCoreState* CreateState(int32_t id) override
    {
        g_created.push_back(id);
        if (std::find(g_standIns.begin(), g_standIns.end(), id) != g_standIns.end())
            return new CStandInState(id);
        return CInterfaceStateMachine::CreateState(id);
    }
};

CCoreStateMachine* NewHarnessStateMachine()
{
    return new CHarnessStateMachine();
}
} // namespace

CProgramFolderCopy::CProgramFolderCopy(const std::vector<std::string>& leaveOut)
{
    const auto left = [&](const std::string& name)
    { return std::find(leaveOut.begin(), leaveOut.end(), name) != leaveOut.end(); };
    // True for a folder that has a left-out file directly named under it. The added slash keeps
    // the match to whole folder names: "Data" matches "Data/help.dat", but "Dat" does not.
    const auto holdsLeftOut = [&](const std::string& folder)
    {
        return std::any_of(leaveOut.begin(), leaveOut.end(),
                           [&](const std::string& name)
                           { return name.rfind(folder + "/", 0) == 0; });
    };
    for (const auto& entry : std::filesystem::directory_iterator(LEXAVANT_PROGRAM_DIR))
    {
        const std::string name = entry.path().filename().string();
        if (left(name))
            continue;
        // With "Movies" and "Data/help.dat" left out, Movies is skipped above, Data becomes a real
        // folder with its other entries linked one by one, and the remaining entries are each a
        // single link.
        if (!holdsLeftOut(name))
        {
            std::filesystem::create_symlink(entry.path(), m_folder.File(name));
            continue;
        }
        // The folder has to be a real one: a link to it would bring the left-out file back, and a
        // file written into it would land in the generated folder.
        std::filesystem::create_directory(m_folder.File(name));
        for (const auto& inner : std::filesystem::directory_iterator(entry.path()))
        {
            const std::string innerName = name + "/" + inner.path().filename().string();
            if (!left(innerName))
                std::filesystem::create_symlink(inner.path(), m_folder.File(innerName));
        }
    }
}

// Meant for names that were left out or are new. Opening a linked name follows the link and would
// overwrite the generated file itself.
void CProgramFolderCopy::Write(const std::string& name, const std::string& contents) const
{
    const std::filesystem::path path = m_folder.File(name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

CScreenHarness::CScreenHarness(const std::string& programFolder)
{
    const std::string folder = programFolder.empty() ? LEXAVANT_PROGRAM_DIR : programFolder;
    SetProgramFolderOverride(folder.c_str());
    SetInstallPathOverride(folder);
    PlatSetUserHome(m_home.Path());
    PlatSetClock(&m_clock);
    // The game's own screen table with just the state machine factory exchanged, so the screens
    // under test remain the game's.
    CGameScreens screens = InterfaceGameScreens();
    screens.m_createStateMachine = NewHarnessStateMachine;
    RegisterGameScreens(screens);
    g_sounds.clear();
    g_created.clear();
    g_standIns.clear();
    m_application = std::make_unique<CLexavant2_Application>();
}

CScreenHarness::~CScreenHarness()
{
    // The observer is taken off while the sound handler still exists, and so before Shutdown.
    if (CSoundEventHandler* sounds = m_application->GetSoundEvents())
        sounds->SetPlayObserver(nullptr);
    m_application->Shutdown();
    // The application is destroyed while the fake clock is still set, so nothing in its teardown
    // falls back to another clock.
    m_application.reset();
    PlatSetClock(nullptr);
    SetProgramFolderOverride(nullptr);
}

bool CScreenHarness::Start()
{
    const CCoreAppInitRecord record = LexavantInitRecord();
    CoreWindowHandle window = nullptr;
    m_started = m_application->Initialize(&record, nullptr, 0, &window);
    return m_started;
}

bool CScreenHarness::StartAtMainMenu()
{
    if (!Start())
        return false;
    m_application->CreateGameObjects();
    if (CSoundEventHandler* sounds = m_application->GetSoundEvents())
        sounds->SetPlayObserver(RecordSound);
    Request(INTERFACE_MAIN_MENU, CORE_TRANSITION_CHANGE);
    Frame();
    // Throws away the sounds made on the way to the menu, so a test's first TakeSounds holds only
    // what followed.
    TakeSounds();
    return State() == INTERFACE_MAIN_MENU;
}

void CScreenHarness::Frame()
{
    m_application->Tick();

    m_application->PostFrame();
    // The clock moves after both halves of the frame, so Tick and PostFrame work at the same time
    // value.
    m_clock.Advance(kHarnessFrameMs);
}

bool CScreenHarness::FramesUntil(const std::function<bool()>& reached, int32_t frames)
{
    // The condition is tested before each frame, so one that already holds costs no frame, and the
    // return below tests again after the last one.
    for (int32_t frame = 0; frame < frames && !reached(); ++frame)
    {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return reached();
}

void CScreenHarness::Frames(int32_t count)
{
    for (int32_t frame = 0; frame < count; ++frame)
        Frame();
}

void CScreenHarness::ClickAt(int32_t x, int32_t y, uint32_t button)
{
    PlatPictureToWindowPoint(&x, &y);
    const auto frame = [this] { Frame(); };
    PlatInjectMouseMove(x, y);
    PlatInjectMouseButton(button, true, x, y);
    // Frames run between press and release, so the screen handles the button as down before it
    // comes up.
    TakeWaitingInput(frame);
    PlatInjectMouseButton(button, false, x, y);
    TakeWaitingInput(frame);
}

void CScreenHarness::MoveTo(int32_t x, int32_t y)
{
    PlatPictureToWindowPoint(&x, &y);
    PlatInjectMouseMove(x, y);
    TakeWaitingInput([this] { Frame(); });
}

void CScreenHarness::Click(int16_t menuId, int16_t itemId, uint32_t button)
{
    int32_t x = 0, y = 0, width = 0, height = 0;
    // An item without a rectangle is not clicked and nothing is reported; a test notices only that
    // the screen did not react.
    if (!ScreenItemRect(menuId, itemId, &x, &y, &width, &height))
        return;
    ClickAt(x + width / 2, y + height / 2, button);
}

void CScreenHarness::Key(const char* name)
{
    // Unlike in ClickAt, press and release are both injected before a frame runs.
    PlatInjectKey(name, true, 0);
    PlatInjectKey(name, false, 0);
    TakeWaitingInput([this] { Frame(); });
}

void CScreenHarness::Type(const char* text)
{
    PlatInjectText(text);
    TakeWaitingInput([this] { Frame(); });
}

void CScreenHarness::Request(int32_t id, int32_t kind)
{
    m_application->GetStateMachine()->RequestTransition(id, kind);
}

void CScreenHarness::RequestWithParameter(int32_t id, int32_t kind, int32_t parameter)
{
    // The request goes first, as the parameter is then set for that transition.
    m_application->GetStateMachine()->RequestTransition(id, kind);
    m_application->GetStateMachine()->SetTransitionUserData(parameter);
}

int32_t CScreenHarness::State()
{
    CCoreStateMachine* machine = m_application->GetStateMachine();
    return machine ? machine->GetCurrentStateId() : -1;
}

std::vector<std::string> CScreenHarness::TakeSounds()
{
    std::vector<std::string> sounds;
    // The swap hands the list over and leaves the shared one empty, so each sound is returned
    // once.
    sounds.swap(g_sounds);
    return sounds;
}

void CScreenHarness::StandIn(int32_t id)
{
    g_standIns.push_back(id);
}

int32_t CScreenHarness::StandInParameter() const
{
    return g_standInParameter;
}

const std::vector<int32_t>& CScreenHarness::CreatedStates() const
{
    return g_created;
}

std::vector<uint32_t> CScreenHarness::Picture(uint32_t* width, uint32_t* height)
{
    std::vector<uint32_t> pixels;
    ReadScreenPixels(*m_application, &pixels, width, height);
    return pixels;
}
