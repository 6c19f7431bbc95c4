#pragma once

#include "core/CoreAppInitRecord.h"
#include "core/CoreApplicationServices.h"
#include "core/CoreKeyboard.h"
#include "core/CoreMouse.h"
#include "core/CoreWindow.h"

#include "plat/PlatInstanceLock.h"
#include "plat/PlatMessages.h"

#include <cstdint>

class CCoreFilePaths;
class CCoreKeyListHolder;
class ICoreMenuSystemHook;
class CCoreRegistry;
class CCoreScreen;
class CCoreSoundEngine;
class CCoreStateMachine;
class CCoreVideoManager;

// The engine's application object: one per process, reachable through g_pApplication. It
// starts the engine in a fixed order, runs the main loop (one window message at most per
// frame, then movies, rendering, sound and the current screen), routes window messages to the
// mouse and keyboard, suspends itself while in the background and tears everything down. The
// game derives its application from it.
class CCoreApplication : public ICoreApplicationServices
{
public:
    // Becomes g_pApplication.
    CCoreApplication();
    CCoreApplication(const CCoreApplication&) = delete;
    CCoreApplication& operator=(const CCoreApplication&) = delete;
    // Runs this class's Shutdown again; the application lives as long as the process.
    ~CCoreApplication() override;

    // False after a start-up failure, which a box has shown; what was made so far stays until
    // Shutdown. The show command is not used.
    virtual bool Initialize(const CCoreAppInitRecord* record, CoreInstanceHandle instance,
                            int32_t showCommand, CoreWindowHandle* outWindow);
    virtual intptr_t WindowProc(CoreWindowHandle window, uint32_t message, uintptr_t wParam,
                                intptr_t lParam);
    // Each step acts on what exists and forgets it, so a second run does nothing.
    virtual void Shutdown();
    intptr_t PumpMessage(uint32_t first, uint32_t last) override;
    virtual void Tick();
    // Ends the frame's mouse and keyboard events.
    virtual void PostFrame();
    // Keeps sound, movies, screen and mouse alive during long work (nothing while suspended).
    void ServiceSubsystems(uint8_t sound, uint8_t video, uint8_t screen, uint8_t mouse) override;
    // Frames until quit; the wParam of the last message taken.
    virtual int32_t Run();
    // The game's override makes its own state machine.
    virtual void CreateStateMachine();

    CCoreString GetRegistryKeyPath() override;
    void SetQuit(uint8_t quit) override { m_quit = quit; }
    uint8_t IsSuspended() const override { return m_suspended; }
    void SetSuspended(uint8_t suspended) { m_suspended = suspended; }
    uint8_t IsQuitting() const { return m_quit; }

    // The window procedure of the main window's class: forwards to the application.
    static intptr_t StaticWindowProc(CoreWindowHandle window, uint32_t message, uintptr_t wParam,
                                     intptr_t lParam);
    // A box captioned "CCoreApplication Error"; the file and line are not shown.
    static void ErrorBox(const char* text, const char* sourceFile, int32_t line);

    bool ReadSettings();
    bool WriteSettings();
    // Switches between full screen and a window, and writes "Window FullScreen" at once.
    void SetFullScreen(uint8_t full);

    const CCoreAppInitRecord& GetSettings() const { return m_settings; }
    const CPlatMessage& GetLastMessage() const { return m_message; }
    CoreWindowHandle GetMainWindow() const { return m_mainWindow; }
    CCoreStateMachine* GetStateMachine() const { return m_pStateMachine; }
    void SetStateMachine(CCoreStateMachine* machine) { m_pStateMachine = machine; }
    CCoreKeyListHolder* GetKeyListHolder() const { return m_pKeyListHolder; }
    CCoreRegistry* GetRegistry() const { return m_pRegistry; }
    CCoreScreen* GetScreen() const { return m_pScreen; }
    CCoreVideoManager* GetVideoManager() const { return m_pVideoManager; }
    CCoreSoundEngine* GetSoundEngine() const { return m_pSoundEngine; }
    CCoreMouse& GetMouse() { return m_mouse; }
    CCoreKeyboard& GetKeyboard() { return m_keyboard; }
    CCoreFilePaths* GetFilePaths() const { return m_pFilePaths; }
    // The menu system's side of start-up and shutdown; it must outlive the application's use.
    void SetMenuSystemHook(ICoreMenuSystemHook* hook) { m_pMenuSystemHook = hook; }

protected:
    CPlatMessage m_message;
    CoreWindowHandle m_mainWindow = nullptr;
    CCoreAppInitRecord m_settings;
    CPlatInstanceLock m_instanceLock;
    uint8_t m_suspended = 0;
    uint8_t m_quit = 0;
    CCoreStateMachine* m_pStateMachine = nullptr;
    CCoreKeyListHolder* m_pKeyListHolder = nullptr;
    CCoreRegistry* m_pRegistry = nullptr;
    CCoreScreen* m_pScreen = nullptr;
    CCoreVideoManager* m_pVideoManager = nullptr;
    CCoreSoundEngine* m_pSoundEngine = nullptr;
    CCoreMouse m_mouse;
    CCoreKeyboard m_keyboard;
    CCoreFilePaths* m_pFilePaths = nullptr;

private:
    // The engine's services after the core, in their order; false after a failure.
    bool StartEngineServices(CoreInstanceHandle instance, CoreWindowHandle* outWindow);
    bool StartScreen(CoreInstanceHandle instance, CoreWindowHandle* outWindow);
    void StopEngineServices();
    // Nothing was drawn this frame and nothing waits to be.
    bool FrameWasIdle();

    // The services of other parts of the engine, each in its own file: the default font
    // archive and the menu system (CoreApplicationMenus.cpp); the sound engine, CD audio and
    // the movie players (CoreApplicationSound.cpp).
    void StartFontArchive();
    void StartMenuSystem();
    void StopMenuSystem();
    bool StartSoundEngine();
    void StartCDAudio();
    void StartMoviePlayers();
    void StopMoviePlayers();
    void StopSoundEngine();
    void ServeSound();
    void UpdateMovies();
    uint32_t NotifyCDAudio(CoreWindowHandle window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam);

    ICoreMenuSystemHook* m_pMenuSystemHook = nullptr;
    bool m_tookMessage = false;
    bool m_windowMessageBoxes = false;
};
