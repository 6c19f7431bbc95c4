/*
 * Brings the application up and takes it down again. Initialize copies the caller's record, takes
 * the instance lock, sets up the file paths, lets the registry override the record, and then
 * starts the screen and those services the record's flags ask for. Shutdown saves the settings and
 * then stops the services, with the screen last because others hold its pointer. m_settings steers
 * both directions: the flags for movies, menus, key lists and sound are tested again when
 * stopping. A step that fails makes Initialize return false at once, and what was made up to then
 * stays in the members.
 */
#include "core/CoreApplication.h"

#include "core/CoreDebug.h"
#include "core/CoreFilePaths.h"
#include "core/CoreFormat.h"
#include "core/CoreKeyListHolder.h"
#include "core/CoreRegistry.h"
#include "core/CoreScreenDirectDraw.h"
#include "core/CoreStateMachine.h"
#include "core/LocalizationTable.h"

#include "plat/PlatUserHome.h"
#include "plat/PlatWindow.h"
#include "plat/PlatWindowMessageBox.h"

namespace
{
constexpr uint16_t kArrowCursor = 32512;
constexpr uint16_t kBlackBrush = 4;
} // namespace

bool CCoreApplication::Initialize(const CCoreAppInitRecord* record, CoreInstanceHandle instance,
                                  int32_t, CoreWindowHandle* outWindow)
{
    if (!record)
        return false;
    // Switched on before anything below can raise an ErrorBox. The flag keeps a second call from
    // repeating it and tells Shutdown that there is something to stop.
    if (!m_windowMessageBoxes)
    {
        PlatUseWindowMessageBoxes();
        m_windowMessageBoxes = true;
    }
    // A copy, so ReadSettings can change the settings without touching the caller's record.
    m_settings = *record;
    if (!m_instanceLock.Acquire(m_settings.m_applicationName.GetAnsi()))
    {
        char text[600];
        // Acquire fails for two reasons, and CouldNotCreate tells them apart for the message.
        if (m_instanceLock.CouldNotCreate())
            CoreFormat(text, sizeof text, "%S cannot start: the folder %s cannot be written.",
                       m_settings.m_applicationName.GetText(), PlatUserHome().c_str());
        else
            CoreFormat(text, sizeof text, "%S is already running.",
                       m_settings.m_applicationName.GetText());
        ErrorBox(text, __FILE__, __LINE__);
        return false;
    }
    m_pFilePaths = new CCoreFilePaths;
    if (!m_pFilePaths)
    {
        ErrorBox("Failed to create the file paths.", __FILE__, __LINE__);
        return false;
    }
    if (!m_pFilePaths->Init(m_settings.m_discFallback, &m_settings.m_discVolumeLabel))
    {
        ErrorBox("Failed to initialize the file paths.", __FILE__, __LINE__);
        return false;
    }
    // Without a usable registry start-up goes on with the record's values.
    ReadSettings();
    if (m_settings.m_createLog)
        CoreCreateLog();
    if (!StartEngineServices(instance, outWindow))
        return false;
    // Created after all services and deleted first in Shutdown, so the services exist for as long
    // as it does.
    if (m_settings.m_stateMachine)
        CreateStateMachine();
    return true;
}

// The order matters: mode, window, display, clear, show. The window becomes visible only once the
// display works and has been cleared.
bool CCoreApplication::StartScreen(CoreInstanceHandle instance, CoreWindowHandle* outWindow)
{
    // Both values of "Use Direct Draw" get the one screen there is: on the display service.
    m_pScreen = new CCoreScreenDirectDraw;
    if (!m_pScreen)
    {
        ErrorBox(m_settings.m_useDirectDraw ? "Direct Draw create screen object failed."
                                            : "Non direct draw create screen object failed.",
                 __FILE__, __LINE__);
        return false;
    }
    g_pScreen = m_pScreen;
    const uint8_t full = m_settings.m_fullScreen;
    // In a window the record's screen size is replaced by the desktop's, which the centring below
    // needs. WriteSettings will later save these sizes too.
    if (!full)
        CoreGetDesktopSize(&m_settings.m_screenWidth, &m_settings.m_screenHeight);
    // Packs three values into one: depth in bits 0 to 15, full screen from bit 16, pipeline from
    // bit 24. Depth 32 with both flags 1 gives 0x01010020.
    const uint32_t mode = (m_settings.m_bitDepth & 0xFFFF) | uint32_t(full) << 16 |
                          uint32_t(m_settings.m_screenUsesPipeline) << 24;
    m_pScreen->SetMode(m_settings.m_screenWidth, m_settings.m_screenHeight,
                       m_settings.m_windowWidth, m_settings.m_windowHeight, mode);

    CCoreWindowParams params;
    // Centres the window: a desktop 1920 wide and a window of 800 give x = 560. A window of 2000
    // gives -40, where unsigned arithmetic would wrap to a huge number.
    if (!full)
    {
        // In 64 bits: the sizes are unsigned and a record's may be anything.
        params.x = int32_t((int64_t(m_settings.m_screenWidth) - m_settings.m_windowWidth) / 2);
        params.y = int32_t((int64_t(m_settings.m_screenHeight) - m_settings.m_windowHeight) / 2);
    }
    params.width = int32_t(m_settings.m_windowWidth);
    params.height = int32_t(m_settings.m_windowHeight);
    params.className = m_settings.m_windowClassName;
    params.title = m_settings.m_applicationName;
    params.procedure = StaticWindowProc;
    params.style = m_settings.m_windowStyle;
    params.instance = instance;
    params.iconId = uint16_t(m_settings.m_iconResourceId);
    params.menuId = uint16_t(m_settings.m_menuResourceId);
    params.cursorId = kArrowCursor;
    params.brush = kBlackBrush;
    m_pScreen->CreateAppWindow(&params);

    // Only a negative result is a failure.
    if (m_pScreen->Init() < 0)
    {
        ErrorBox("Failed to initialize the display.", __FILE__, __LINE__);
        return false;
    }
    m_pScreen->ClearDisplay(0);
    m_pScreen->GetWindow().Show();
    m_mainWindow = m_pScreen->GetWindow().GetHandle();
    if (outWindow)
        *outWindow = m_mainWindow;
    return true;
}

// The screen comes first because the menu check and the movie defaults use it, and sound comes
// before the movies, which are given its pointer. Screen, menu system and sound can stop start-up;
// CD audio cannot.
bool CCoreApplication::StartEngineServices(CoreInstanceHandle instance, CoreWindowHandle* outWindow)
{
    if (!StartScreen(instance, outWindow))
        return false;
    if (m_settings.m_keyListHolder)
        m_pKeyListHolder = new CCoreKeyListHolder(&m_keyboard);
    if (m_settings.m_defaultFontArchiveFlag)
        StartFontArchive();
    if (m_settings.m_menuSystem)
    {
        if (!m_pScreen->UsesPipeline())
        {
            ErrorBox("CCoreApplication::Initialize  Must use a drawing pipeline if you are using "
                     "the menu system",
                     __FILE__, __LINE__);
            return false;
        }
        StartMenuSystem();
    }
    if (m_settings.m_localizedTexts)
        LoadLocalization();
    if (m_settings.m_soundEngine && !StartSoundEngine())
        return false;
    if (m_settings.m_cdAudio)
        StartCDAudio();
    if (m_settings.m_moviePlayers)
        StartMoviePlayers();
    return true;
}

// Movies stop before the sound engine and the screen whose pointers they were given. g_pScreen and
// m_mainWindow are cleared with the screen, as both came from it.
void CCoreApplication::StopEngineServices()
{
    if (m_settings.m_moviePlayers)
        StopMoviePlayers();
    if (m_settings.m_menuSystem)
        StopMenuSystem();
    if (m_settings.m_keyListHolder)
    {
        delete m_pKeyListHolder;
        m_pKeyListHolder = nullptr;
    }
    if (m_settings.m_soundEngine)
        StopSoundEngine();
    if (m_pScreen)
    {
        m_pScreen->Shutdown();
        delete m_pScreen;
        m_pScreen = nullptr;
        g_pScreen = nullptr;
        m_mainWindow = nullptr;
    }
}

void CCoreApplication::Shutdown()
{
    delete m_pStateMachine;
    m_pStateMachine = nullptr;
    if (m_pRegistry)
    {
        // Has to run before the registry object is deleted. The result is ignored, so a failed
        // save does not hold up the shutdown.
        WriteSettings();
        delete m_pRegistry;
        m_pRegistry = nullptr;
    }
    StopEngineServices();
    // Held until the services are down, so a second start is refused while they are still
    // stopping.
    m_instanceLock.Release();
    delete m_pFilePaths;
    m_pFilePaths = nullptr;
    if (m_settings.m_createLog)
        CoreDestroyLog();
    if (m_windowMessageBoxes)
    {
        PlatStopWindowMessageBoxes();
        m_windowMessageBoxes = false;
    }
}
