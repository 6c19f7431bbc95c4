/*
 * Sets up a headless play surface for a test and drives it one frame at a time. SetUp prepares the
 * screen, the game layer and the callbacks; MakeSurface then builds the game objects and links
 * them through m_surface. Each Frame hands one input to the board, rack and cursor, and Composed
 * reads the resulting picture back for ExpectGolden.
 */
#include "tests/game/PlaySurfaceFixture.h"

#include "core/CoreFilePaths.h"
#include "core/DrawingPipeline.h"
#include "game/BoardGeometry.h"
#include "plat/PlatPresenter.h"
#include "plat/PlatRegistryStore.h"
#include "plat/PlatUserHome.h"
#include "tests/core/shell/GoldenPng.h"

namespace
{
// SetUp deletes these stored values, so a value missing from this list would survive into the next
// run of the same test.
const char* const kOptionNames[] = {"BoardType", "TileSet", "TileSetUpright", "Background",
                                    "BoardAnimations"};
} // namespace

// The initializer runs before the body, so m_home holds the old home when the body replaces it.
CMovedFolders::CMovedFolders(const std::string& programFolder, const std::string& home)
    : m_home(PlatUserHome())
{
    SetProgramFolderOverride(programFolder.c_str());
    PlatSetUserHome(home);
    g_pFilePaths->Init(0, nullptr);
}

CMovedFolders::~CMovedFolders()
{
    // The program folder returns to the built-in constant, not to its previous value, so nested
    // instances would not bring back the outer one's folder.
    SetProgramFolderOverride(LEXAVANT_PROGRAM_DIR);
    PlatSetUserHome(m_home);
    g_pFilePaths->Init(0, nullptr);
}

void CPlaySurfaceTest::SetUp()
{
    g_pDirectDraw = &m_display;
    m_texts = std::make_unique<CGameTexts>();
    m_screen = std::make_unique<CTestScreen>();
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    // Only the test's name goes into the key, so tests of the same name in different suites share
    // their options.
    m_context.m_registryKeyPath = "Software\\Lexavant Tests\\PlaySurface\\" + name;
    for (const char* option : kOptionNames)
        CPlatRegistryStore::Machine().DeleteValue(OptionsKey(), option);
    CDrawingPipeline* pipeline = m_screen->GetPipeline();
    m_gameLayer = pipeline->AddLayerBottom(0, 0, BoardGeometry::GAME_LAYER_WIDTH,
                                           BoardGeometry::GAME_LAYER_HEIGHT, 2, 0);
    m_surface.m_pipeline = pipeline;
    m_surface.m_handlers = &m_context;
    // The callbacks read the members at call time, so a test can change m_clock between frames
    // without wiring anything again.
    m_surface.m_now = [this] { return m_clock; };
    m_surface.m_playSound = [this](const char* sound) { m_sounds.push_back(sound); };
    m_surface.m_input = [this] { return m_input; };
}

void CPlaySurfaceTest::TearDown()
{
    // Objects go in the reverse order of their making: the board was given the tile set, and the
    // game layer belongs to the screen's pipeline.
    m_rack.reset();
    m_board.reset();
    m_cursor.reset();
    m_background.reset();
    m_tileSet.reset();
    m_screen.reset();
    m_texts.reset();
    g_pDirectDraw = nullptr;
}

void CPlaySurfaceTest::SetOptionDword(const char* name, uint32_t value)
{
    CPlatRegistryStore& store = CPlatRegistryStore::Machine();
    ASSERT_TRUE(store.CreateKey(OptionsKey()));
    ASSERT_TRUE(store.SetValue(OptionsKey(), name, PLAT_REG_DWORD, &value, sizeof value));
}

void CPlaySurfaceTest::MakeSurface(bool withBackground)
{
    m_tileSet = std::make_unique<CTileSet>(&m_surface);
    // A failed ASSERT leaves only this function, with the board, rack and cursor still null.
    ASSERT_TRUE(m_tileSet->Load());
    m_surface.m_tileSet = m_tileSet.get();
    if (withBackground)
    {
        m_background = std::make_unique<CBackground>(&m_surface, int32_t(m_gameLayer));
        m_surface.m_background = m_background.get();
    }
    m_cursor = std::make_unique<CLexavantCursor>(&m_surface);
    m_surface.m_cursor = m_cursor.get();
    m_board = std::make_unique<CLexavantBoard>(&m_surface, int32_t(m_gameLayer), m_tileSet.get());
    m_surface.m_board = m_board.get();
    m_context.m_playBoard = m_board.get();
    m_rack = std::make_unique<CRack>(&m_surface, -1);
    m_surface.m_rack = m_rack.get();
    m_surface.m_tileRack = m_rack.get();
}

void CPlaySurfaceTest::Frame(const CPlaySurface::CInput& input)
{
    m_input = input;
    m_board->Update();
    m_rack->Update();
    m_cursor->Update();
    // Presses and keys last one frame while the position stays, so input copied from m_input for
    // typing keeps the pointer's place without repeating the click.
    m_input.leftDown = m_input.leftUp = m_input.rightDown = m_input.rightUp = false;
    m_input.character = m_input.scanCode = 0;
}

CPlaySurface::CInput CPlaySurfaceTest::At(int32_t x, int32_t y) const
{
    CPlaySurface::CInput input;
    input.x = x;
    input.y = y;
    return input;
}

void CPlaySurfaceTest::MoveMouse(int32_t x, int32_t y)
{
    Frame(At(x, y));
}

void CPlaySurfaceTest::CellCentre(int32_t row, int32_t col, int32_t* x, int32_t* y) const
{
    const CCoreRect rect = m_board->CellRect(row, col);
    *x = (rect.left + rect.right) / 2;
    *y = (rect.top + rect.bottom) / 2;
}

// Right and bottom are exclusive, and the area must lie within the back buffer because the index
// is unchecked: at width 800, pixel (3, 2) is element 1603.
std::vector<uint32_t> CPlaySurfaceTest::Composed(const CCoreRect& area)
{
    m_screen->GetPipeline()->Render();
    const std::vector<uint32_t> all = m_screen->Composed();
    const CCorePixelFormat& format = m_screen->GetBackBuffer()->GetRequestedFormat();
    const uint32_t width = m_screen->GetBackBuffer()->GetWidth();
    std::vector<uint32_t> pixels;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
            pixels.push_back(PlatWidenPixel(all[size_t(y) * width + size_t(x)], format) & 0xFFFFFF);
    return pixels;
}

void CPlaySurfaceTest::ExpectGolden(const std::string& name, const CCoreRect& area)
{
    ExpectGoldenPng(std::string(LEXAVANT_FIXTURES) + "/game/" + name + ".png", name,
                    uint32_t(area.right - area.left), uint32_t(area.bottom - area.top),
                    Composed(area));
}
