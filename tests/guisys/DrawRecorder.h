#pragma once

// Records what the item renderers draw, one line per picture, text or restored background,
// so tests check positions exactly without pixels.

#include "guisys/GuiSysDrawRecorder.h"

#include <string>
#include <vector>

class CDrawRecorder : public IGuiSysDrawRecorder
{
public:
    // Installs itself in the menu system's context; the destructor takes itself out.
    CDrawRecorder();
    ~CDrawRecorder() override;
    CDrawRecorder(const CDrawRecorder&) = delete;
    CDrawRecorder& operator=(const CDrawRecorder&) = delete;

    // "graphic G area A at X,Y" with " clip L,T,R,B" when clipped.
    void OnGraphic(int32_t layer, int16_t graphic, int16_t area, int32_t x, int32_t y,
                   const CCoreRect* clip) override;
    // "text \"T\" font F in L,T,R,B align A colour 0xC".
    void OnText(int16_t font, const CCoreRect& rect, const char* text, int16_t alignment,
                uint32_t colour) override;
    void OnRestore(int32_t x, int32_t y) override;

    // The lines recorded since the last call, and forgets them.
    std::vector<std::string> Take();

    std::vector<std::string> m_lines;
};
