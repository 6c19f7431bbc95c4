/*
 * Turns the drawing calls it receives into text lines, kept in m_lines in call order until Take
 * hands them over. The calls arrive through the recorder pointer in GuiSysContext(), which the
 * constructor sets and the destructor clears.
 */
#include "tests/guisys/DrawRecorder.h"

#include "guisys/GuiSysContext.h"

#include <cstdio>
#include <utility>

CDrawRecorder::CDrawRecorder()
{
    GuiSysContext().m_drawRecorder = this;
}

// Clears the pointer just when it still names this recorder, so one installed later stays in
// place.
CDrawRecorder::~CDrawRecorder()
{
    if (GuiSysContext().m_drawRecorder == this)
        GuiSysContext().m_drawRecorder = nullptr;
}

void CDrawRecorder::OnGraphic(int32_t, int16_t graphic, int16_t area, int32_t x, int32_t y,
                              const CCoreRect* clip)
{
    char line[160];
    if (clip)
        std::snprintf(line, sizeof line, "graphic %d area %d at %d,%d clip %d,%d,%d,%d", graphic,
                      area, x, y, clip->left, clip->top, clip->right, clip->bottom);
    else
        std::snprintf(line, sizeof line, "graphic %d area %d at %d,%d", graphic, area, x, y);
    m_lines.push_back(line);
}

void CDrawRecorder::OnText(int16_t font, const CCoreRect& rect, const char* text, int16_t alignment,
                           uint32_t colour)
{
    char line[160];
    std::snprintf(line, sizeof line, " font %d in %d,%d,%d,%d align %d colour 0x%x", font,
                  rect.left, rect.top, rect.right, rect.bottom, alignment, colour);
    // The text is joined outside the 160-byte buffer, so a long one is not cut.
    m_lines.push_back("text \"" + std::string(text) + "\"" + line);
}

void CDrawRecorder::OnRestore(int32_t x, int32_t y)
{
    m_lines.push_back("restore at " + std::to_string(x) + "," + std::to_string(y));
}

std::vector<std::string> CDrawRecorder::Take()
{
    return std::exchange(m_lines, {});
}
