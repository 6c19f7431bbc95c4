#pragma once

// The game application over a program folder (the generated one, or a copy of it with other
// movies or texts) in a fresh user home, driven frame by frame on a clock of 16 ms a frame,
// with input through the window system's own event path and the sound events recorded. Its
// state machine is the game's, recording the states it is asked to make.

#include "game/Lexavant2Application.h"
#include "plat/PlatClock.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

constexpr uint32_t kHarnessFrameMs = 16;

// A copy of the generated program folder: every entry linked, except the ones left out.
class CProgramFolderCopy
{
public:
    // Links every entry of the generated folder but the names in leaveOut: a folder ("Movies")
    // or a file one folder down ("Data/help.dat").
    explicit CProgramFolderCopy(const std::vector<std::string>& leaveOut);
    const std::string& Path() const { return m_folder.Path(); }
    void Write(const std::string& name, const std::string& contents) const;

private:
    CTemporaryFolder m_folder;
};

class CScreenHarness
{
public:
    explicit CScreenHarness(const std::string& programFolder = "");
    ~CScreenHarness();

    // Start-up; the machine then runs the opening movies.
    bool Start();
    // Start-up with the game objects made and the main menu current, entered from the movies.
    bool StartAtMainMenu();

    void Frame();
    void Frames(int32_t count);
    // Frames until `reached` holds, at most `frames` of them. Each frame is followed by a
    // millisecond of real time, so a thread the condition waits for gets to run on a loaded
    // machine before the frames are used up.
    bool FramesUntil(const std::function<bool()>& reached, int32_t frames);
    void Click(int16_t menuId, int16_t itemId, uint32_t button = 1);
    // A left or right click at a point.
    void ClickAt(int32_t x, int32_t y, uint32_t button = 1);
    // The pointer moved to a point, no button pressed.
    void MoveTo(int32_t x, int32_t y);
    void Key(const char* name);
    // Text typed, as the window system hands it over.
    void Type(const char* text);
    void Request(int32_t id, int32_t kind);
    void RequestWithParameter(int32_t id, int32_t kind, int32_t parameter);

    int32_t State();
    CLexavant2_Application& Application() { return *m_application; }
    CPlatFakeClock& Clock() { return m_clock; }
    // Sound events played since the last call.
    std::vector<std::string> TakeSounds();
    // The state of the id is made as a screen that shows and does nothing (one the program does
    // not make, or that a test wants out of the way).
    void StandIn(int32_t id);
    // The parameter the last stand-in was entered with; -1 for none.
    int32_t StandInParameter() const;
    // State ids the machine was asked to make, in order.
    const std::vector<int32_t>& CreatedStates() const;
    // The screen as a player sees it, 0xRRGGBB.
    std::vector<uint32_t> Picture(uint32_t* width, uint32_t* height);

private:
    CTemporaryFolder m_home;
    CPlatFakeClock m_clock{1000};
    std::unique_ptr<CLexavant2_Application> m_application;
    bool m_started = false;
};
