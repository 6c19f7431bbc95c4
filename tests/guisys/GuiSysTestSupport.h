#pragma once

// A headless screen with its drawing pipeline, archives of synthetic fonts and a resource file
// of small pictures, for the menu system's drawing tests.

#include "guisys/GameFontArchive.h"

#include "tests/core/GraphicsTestSupport.h"
#include "tests/core/shell/ShellTestSupport.h"
#include "tests/guisys/FontTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGuiSysDrawingFixture
{
public:
    CGuiSysDrawingFixture();
    ~CGuiSysDrawingFixture();
    CGuiSysDrawingFixture(const CGuiSysDrawingFixture&) = delete;
    CGuiSysDrawingFixture& operator=(const CGuiSysDrawingFixture&) = delete;

    // Writes the font as NAME.vkf in the folder and reads it back.
    CGameFontArchive* MakeArchive(const std::string& name, const STestFont& font, uint8_t first,
                                  uint8_t last);
    // A ".gra" of count opaque 4 x 3 pictures, picture i at (10 i, 20) and in colour i + 1,
    // each with a transparent top-left pixel; the path.
    std::string WritePictures(const std::string& name, uint32_t count);

    CTemporaryFolder m_folder;
    CHeadlessDisplay m_display;
    CTestScreen m_screen;
    std::vector<std::unique_ptr<CGameFontArchive>> m_archives;
};
