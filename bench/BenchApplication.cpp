/*
 * Sets up the environment first and only then initialises the application from a fixed window
 * record, so start-up already finds the headless settings. The result of Initialize goes back to
 * the caller.
 */
#include "bench/BenchApplication.h"

#include "core/CoreAppInitRecord.h"
#include "core/CoreApplication.h"

#include <cstdlib>
#include <string>

bool StartBenchApplication(CCoreApplication& application, const char* name,
                           const char* registryKeyPath)
{
    // With an overwrite flag of 0, a driver already set in the environment wins.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("LEXAVANT_HEADLESS", "1", 0);
    std::string home = std::string("/tmp/") + name + "-XXXXXX";
    // mkdtemp fills in the X's in place; if it fails, LEXAVANT_HOME stays as it was.
    if (mkdtemp(home.data()))
        setenv("LEXAVANT_HOME", home.c_str(), 1);
    CCoreAppInitRecord record;
    record.m_applicationName = name;
    record.m_registryKeyPath = registryKeyPath;
    record.m_windowStyle = 0x80000000;
    record.m_windowWidth = 800;
    record.m_windowHeight = 600;
    record.m_bitDepth = 16;
    record.m_useDirectDraw = 1;
    record.m_screenUsesPipeline = 1;
    return application.Initialize(&record, nullptr, 0, nullptr);
}
