#pragma once

// Surfaces for the graphics tests: memory surfaces of each format class on a headless display,
// with guard bytes everywhere outside the pixels a test means to touch.

#include "core/CoreBlitter.h"
#include "core/CoreDXSurface.h"
#include "core/CoreDirectDraw.h"
#include "plat/PlatDebugOutput.h"
#include "plat/PlatMessageBox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

CCorePixelFormat FormatOfClass(ECoreFormatClass formatClass);

// Installs a headless display for the test's lifetime.
class CHeadlessDisplay
{
public:
    CHeadlessDisplay();
    ~CHeadlessDisplay();
    CHeadlessDisplay(const CHeadlessDisplay&) = delete;
    CHeadlessDisplay& operator=(const CHeadlessDisplay&) = delete;

private:
    CPlatDisplay m_display;
};

std::unique_ptr<CCoreDXSurface> MakeSurface(const CCorePixelFormat& format, uint32_t width,
                                            uint32_t height);

// Every byte of the surface's memory, pitch padding included.
std::vector<uint8_t> SurfaceBytes(CCoreSurface& surface);
void FillSurfaceBytes(CCoreSurface& surface, uint8_t value);
uint32_t ReadSurfacePixel(CCoreSurface& surface, int32_t x, int32_t y);
void WriteSurfacePixel(CCoreSurface& surface, int32_t x, int32_t y, uint32_t value);

// Collects message boxes as "caption: text" while it lives; each is answered OK.
class CMessageRecorder : public IPlatMessageBoxPresenter
{
public:
    CMessageRecorder() { PlatSetMessageBoxPresenter(this); }
    ~CMessageRecorder() override { PlatSetMessageBoxPresenter(nullptr); }
    int32_t Show(const char* text, const char* caption, uint32_t) override
    {
        m_messages.push_back(std::string(caption) + ": " + text);
        return PLAT_IDOK;
    }
    std::vector<std::string> m_messages;
};

// Collects the debugger output while it lives.
class CDebugRecorder : public IPlatDebugSink
{
public:
    CDebugRecorder() { PlatSetDebugSink(this); }
    ~CDebugRecorder() override { PlatSetDebugSink(nullptr); }
    void Write(const char* text) override { m_text += text; }
    std::string m_text;
};

// Registers the test palette (entry i: blue 7i, green 13i + 5, red 29i + 3, alpha from
// {0, 1, 32, 33, 127, 128, 254, 255} by i mod 8) and returns its table index.
int32_t TestPaletteIndex();
