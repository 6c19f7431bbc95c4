#pragma once

// The play surface on the program folder's art, without the application: a headless 800 x 600
// screen with the game layer, a tile set, board, rack and cursor wired through a CPlaySurface
// whose input, clock and sounds the test sets. Options live under a registry key of the test's
// own, emptied first.

#include "core/CoreDirectDraw.h"
#include "game/Background.h"
#include "game/LexavantBoard.h"
#include "game/LexavantCursor.h"
#include "game/OrvexHandlerContext.h"
#include "game/PlaySurface.h"
#include "game/Rack.h"
#include "game/TileSet.h"
#include "tests/core/shell/ShellTestSupport.h"
#include "tests/game/GameTexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The program folder and the user home moved to other folders while it lives, so that a
// test's own files stand in for, or leave out, the program's.
class CMovedFolders
{
public:
    CMovedFolders(const std::string& programFolder, const std::string& home);
    ~CMovedFolders();
    CMovedFolders(const CMovedFolders&) = delete;
    CMovedFolders& operator=(const CMovedFolders&) = delete;

private:
    std::string m_home;
};

class CPlaySurfaceTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the objects (after a test has set options); the rack and cursor only on request.
    void MakeSurface(bool withBackground = false);
    // One frame of the board, rack and cursor with the input given.
    void Frame(const CPlaySurface::CInput& input);
    void MoveMouse(int32_t x, int32_t y);
    CPlaySurface::CInput At(int32_t x, int32_t y) const;
    // The centre of a cell as the board's highlight picture places it.
    void CellCentre(int32_t row, int32_t col, int32_t* x, int32_t* y) const;
    std::string OptionsKey() const { return m_context.m_registryKeyPath + "\\Options"; }
    void SetOptionDword(const char* name, uint32_t value);
    // The composed screen, or part of it, as 0xRRGGBB pixels.
    std::vector<uint32_t> Composed(const CCoreRect& area);
    // Compares the area with tests/fixtures/game/NAME.png; writes the picture and a difference
    // image to the test's temporary folder on a difference (LEXAVANT_REMAKE_GOLDENS=1 remakes).
    void ExpectGolden(const std::string& name, const CCoreRect& area);

    CPlatDisplay m_display;
    std::unique_ptr<CGameTexts> m_texts;
    std::unique_ptr<CTestScreen> m_screen;
    COrvexHandlerContext m_context;
    CPlaySurface m_surface;
    CPlaySurface::CInput m_input;
    uint32_t m_clock = 1000;
    std::vector<std::string> m_sounds;
    uint32_t m_gameLayer = 0;
    std::unique_ptr<CTileSet> m_tileSet;
    std::unique_ptr<CBackground> m_background;
    std::unique_ptr<CLexavantCursor> m_cursor;
    std::unique_ptr<CLexavantBoard> m_board;
    std::unique_ptr<CRack> m_rack;
};
