/*
 * Places a text in a rectangle's first column by its alignment and measured width, and draws it
 * from the rectangle's top. Init works out the column and page sizes that SetText then needs for
 * its line figures. Draw leaves its position in the shared GuiSysContext, which the two functions
 * at the end read back.
 */
#include "guisys/GuiSysTextHotspot.h"

#include "guisys/GameFont.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysFontMeasure.h"

#include "core/CoreFormat.h"
#include "core/DrawingPipeline.h"

#include "plat/PlatMessageBox.h"

#include <algorithm>
#include <climits>
#include <string>

namespace
{

constexpr uint32_t kMessageBoxIconError = 0x10;
constexpr size_t kMostQuoted = 255;

// Green and the top byte stay in place: 0x00FF8040 becomes 0x004080FF.
uint32_t SwapRedAndBlue(uint32_t colour)
{
    return (colour & 0xFF00FF00) | (colour >> 16 & 0xFF) | (colour & 0xFF) << 16;
}

} // namespace

uint32_t CGuiSysTextHotspot::Init(const char* text, const CCoreRect* rect, uint32_t columns,
                                  uint32_t firstLine, uint32_t alignment, CGameFont* font,
                                  uint32_t colour)
{
    m_rect = rect ? *rect : CCoreRect{};
    // A menu file's 0 columns would divide by zero: it stands for one.
    m_columns = std::max<uint32_t>(columns, 1);
    m_firstLine = firstLine;
    m_alignment = alignment;
    m_font = font;
    m_columnWidth = (m_rect.right - m_rect.left) / int32_t(m_columns);
    m_lineHeight = font ? font->GetLineHeight() : 0;
    m_colour = SwapRedAndBlue(colour);
    const int32_t height = m_rect.bottom - m_rect.top;
    if (m_lineHeight <= height)
    {
        // Without a font the line height is 0, and the check avoids dividing by it.
        m_linesPerPage = m_lineHeight > 0 ? uint32_t(height / m_lineHeight) : 0;
    }
    else
    {
        m_linesPerPage = 0;
        WarnTooLow(text, height);
    }
    return SetText(text);
}

void CGuiSysTextHotspot::WarnTooLow(const char* text, int32_t height) const
{
    std::string quoted;
    for (const char* at = text; at && *at && quoted.size() < kMostQuoted; ++at)
        quoted.push_back(*at);
    // Texts alike in their first 255 characters count as one here, so the second of them brings no
    // message.
    if (!GuiSysContext().m_warnedHotspotTexts.insert(quoted).second)
        return;
    char message[400];
    CoreFormat(message, sizeof message, "Warning bad hotspot Text= %s, font=%d hotspot =%d",
               quoted.c_str(), m_lineHeight, height);
    PlatMessageBox(message, "", kMessageBoxIconError);
}

uint32_t CGuiSysTextHotspot::SetText(const char* text)
{
    // The pointer is kept, not the characters, so the text must last until Draw is done.
    m_textStart = m_textAt = text;
    m_currentLine = 0;
    m_lineCount = 0;
    if (text && *text)
    {
        m_lineCount = 1;
        for (const char* at = text; *at; ++at)
            m_lineCount += *at == '\n' ? 1 : 0;
    }
    const uint32_t linesPerColumn = m_lineCount / m_columns;
    // Seven lines in 3 columns give 2 per column as the returned value and 3 here, rounded up.
    m_pageCount = linesPerColumn + (m_lineCount % m_columns ? 1 : 0);
    m_linesBeyondPage = linesPerColumn > m_linesPerPage ? linesPerColumn - m_linesPerPage : 0;
    return linesPerColumn;
}

void CGuiSysTextHotspot::Draw(uint32_t layer, CDrawingPipeline* pipeline, int32_t argument)
{
    if (!pipeline || !m_textAt)
        return;
    const int64_t width = FontGetTextWidth(m_font, m_textAt, UINT32_MAX);
    int64_t x = m_rect.left;
    if (m_alignment == GUISYS_ALIGN_CENTRE)
        x += (m_columnWidth - width) / 2;
    else if (m_alignment == GUISYS_ALIGN_RIGHT)
        x += m_columnWidth - width;
    // A text wider than its column starts left of it: a width of 140 in 100, centred, shifts x by
    // -20. The 64-bit sum is brought into range before it is narrowed.
    x = std::clamp<int64_t>(x, INT32_MIN / 2, INT32_MAX / 2);
    const int32_t y = m_rect.top;
    pipeline->DrawText(layer, m_font, int32_t(x), y, m_textAt, argument, nullptr, m_colour);
    GuiSysContext().m_lastTextX = int32_t(x);
    GuiSysContext().m_lastTextY = y;
}

uint16_t GetLastTextX()
{
    // A negative position wraps, -20 to 65516; DrawTextLine's cast to int16_t after adding a width
    // of 30 turns that into 10.
    return uint16_t(GuiSysContext().m_lastTextX);
}

uint16_t GetLastTextY()
{
    return uint16_t(GuiSysContext().m_lastTextY);
}
