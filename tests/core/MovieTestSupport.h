#pragma once

#include "core/CoreApplicationServices.h"
#include "core/CoreDirectDraw.h"
#include "core/CoreScreen.h"
#include "core/DrawingPipeline.h"

#include <cstdint>
#include <string>
#include <vector>

// The application as the movie players see it: present, and suspended when told.
class CMovieTestApplication : public ICoreApplicationServices
{
public:
    CMovieTestApplication() { g_pApplication = this; }
    ~CMovieTestApplication() override { g_pApplication = nullptr; }
    void ServiceSubsystems(uint8_t, uint8_t, uint8_t, uint8_t) override {}
    CCoreString GetRegistryKeyPath() override { return CCoreString("Software\\Lexavant Tests"); }
    intptr_t PumpMessage(uint32_t, uint32_t) override { return 0; }
    void SetQuit(uint8_t) override {}
    uint8_t IsSuspended() const override { return m_suspended; }

    uint8_t m_suspended = 0;
};

// A headless display for surfaces and layers, installed while it lives.
class CMovieTestDisplay
{
public:
    CMovieTestDisplay() { g_pDirectDraw = &m_display; }
    ~CMovieTestDisplay() { g_pDirectDraw = nullptr; }
    CMovieTestDisplay(const CMovieTestDisplay&) = delete;
    CMovieTestDisplay& operator=(const CMovieTestDisplay&) = delete;

private:
    CPlatDisplay m_display;
};

// A screen that is only a drawing pipeline.
class CPipelineScreen : public CCoreScreen
{
public:
    CPipelineScreen() { m_pPipeline = new CDrawingPipeline; }
    void ClearDisplay(uint32_t) override {}
    void UpdateFrame() override {}
    void FlipScreen(uint32_t) override {}
    void SetFullScreen(uint8_t) override {}
};

// A movie of solid frames, one colour (0xRRGGBB) each, made by our movie writer.
std::vector<uint8_t> SolidMovie(const std::vector<uint32_t>& colours, uint32_t width,
                                uint32_t height, uint32_t microsecondsPerFrame = 100000,
                                const std::vector<uint8_t>& sound = {});
