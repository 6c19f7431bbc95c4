#pragma once

#include "core/CoreAnimation.h"
#include "core/CoreGraphic.h"
#include "tools/shelldemo/ShellDemoFont.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDrawingPipeline;

// What the demonstration shows, layer by layer from the bottom: a board on a wooden
// background (clicks put tiles on it), a ball that moves by itself, a ripple where the
// pointer clicked, the title and the typed line, a status line, and the pointer.
class CShellDemoScene
{
public:
    CShellDemoScene();
    ~CShellDemoScene();

    bool Build(CDrawingPipeline* pipeline);
    // Time in milliseconds since the start.
    void MoveBall(int32_t time);
    void MovePointer(int32_t x, int32_t y);
    void PlaceTile(int32_t x, int32_t y, int32_t time);
    void UpdateRipple(int32_t time);
    void SetTypedText(const std::string& text);
    void SetStatus(const std::string& text);

    // The help panel: shown above everything but the pointer.
    void ShowHelp(bool show);

private:
    void DrawBackground();
    void DrawTextLine(uint32_t layer, int32_t width, const std::string& text, uint32_t colour);

    CDrawingPipeline* m_pipeline = nullptr;
    CShellDemoFont m_font{2};
    uint32_t m_background = 0;
    uint32_t m_ball = 0;
    uint32_t m_ripple = 0;
    uint32_t m_title = 0;
    uint32_t m_typed = 0;
    uint32_t m_status = 0;
    uint32_t m_help = 0;
    uint32_t m_pointer = 0;
    std::unique_ptr<CCoreGraphic> m_ballGraphic;
    std::unique_ptr<CCoreGraphic> m_pointerGraphic;
    std::vector<std::unique_ptr<CCoreGraphic>> m_rippleFrames;
    std::unique_ptr<CCoreAnimationCentered> m_rippleAnimation;
    int32_t m_ballX = -1;
    int32_t m_ballY = -1;
};
