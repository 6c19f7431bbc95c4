#pragma once

// A text box on a fixed-advance font, so every line break can be worked out by hand: every
// character of the font advances the same width, and lines are the font height plus 2 high.

#include "guisys/GuiSysMenuRecords.h"

#include "plat/PlatClipboard.h"
#include "tests/guisys/GuiSysTestSupport.h"
#include "tests/guisys/MenuTestSupport.h"

#include <cstdint>
#include <string>

class CTextBoxFixture
{
public:
    static constexpr int16_t kMenu = 2;
    static constexpr int16_t kBox = 1;
    static constexpr int32_t kLeft = 100;
    static constexpr int32_t kTop = 50;

    // A box columns characters wide and rows lines high, at (kLeft, kTop).
    explicit CTextBoxFixture(int32_t columns = 10, int32_t rows = 4);
    ~CTextBoxFixture();
    CTextBoxFixture(const CTextBoxFixture&) = delete;
    CTextBoxFixture& operator=(const CTextBoxFixture&) = delete;

    SMenuItem& Box() { return *m_box; }
    void SetText(const std::string& text);
    std::string Text() const;
    // Whether any pixel of the menu layer in the band of line row (from 0) has ink.
    bool LineHasInk(int32_t row);
    // The box's pixels on the menu layer.
    std::vector<uint32_t> BoxPixels();

    int32_t m_advance = 0;
    int32_t m_lineHeight = 0;
    CGuiSysDrawingFixture m_drawing;
    CMenuBuilder m_menus;
    CPlatMemoryClipboard m_clipboard;

private:
    SMenuItem* m_box = nullptr;
};
