#include "tests/game/PlaySurfaceFixture.h"

#include "core/DrawingPipeline.h"
#include "game/BoardGeometry.h"
#include "plat/PlatPresenter.h"
#include "plat/PlatRegistryStore.h"

#include <png.h>

#include <cstdlib>
#include <filesystem>

namespace
{
const char* const kOptionNames[] = {"BoardType", "TileSet", "TileSetUpright", "Background",
                                    "BoardAnimations"};

std::vector<uint32_t> ReadPng(const std::string& path, uint32_t* width, uint32_t* height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return {};
    *width = image.width;
    *height = image.height;
    std::vector<uint32_t> pixels(size_t(image.width) * image.height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] =
            uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    return pixels;
}
} // namespace

void CPlaySurfaceTest::SetUp()
{
    g_pDirectDraw = &m_display;
    m_texts = std::make_unique<CGameTexts>();
    m_screen = std::make_unique<CTestScreen>();
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    m_context.m_registryKeyPath = "Software\\Lexavant Tests\\PlaySurface\\" + name;
    for (const char* option : kOptionNames)
        CPlatRegistryStore::Machine().DeleteValue(OptionsKey(), option);
    CDrawingPipeline* pipeline = m_screen->GetPipeline();
    m_gameLayer = pipeline->AddLayerBottom(0, 0, BoardGeometry::GAME_LAYER_WIDTH,
                                           BoardGeometry::GAME_LAYER_HEIGHT, 2, 0);
    m_surface.m_pipeline = pipeline;
    m_surface.m_handlers = &m_context;
    m_surface.m_now = [this] { return m_clock; };
    m_surface.m_playSound = [this](const char* sound) { m_sounds.push_back(sound); };
    m_surface.m_input = [this] { return m_input; };
}

void CPlaySurfaceTest::TearDown()
{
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
    m_rack = std::make_unique<CRack>(&m_surface, -1);
    m_surface.m_rack = m_rack.get();
}

void CPlaySurfaceTest::Frame(const CPlaySurface::CInput& input)
{
    m_input = input;
    m_board->Update();
    m_rack->Update();
    m_cursor->Update();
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
    const std::vector<uint32_t> pixels = Composed(area);
    const uint32_t width = uint32_t(area.right - area.left);
    const uint32_t height = uint32_t(area.bottom - area.top);
    const CCorePixelFormat rgb{32, 0xFF0000, 0x00FF00, 0x0000FF, 0};
    const std::string golden = std::string(LEXAVANT_FIXTURES) + "/game/" + name + ".png";
    const char* remake = std::getenv("LEXAVANT_REMAKE_GOLDENS");
    if (remake && std::string(remake) == "1")
    {
        WriteTestPng(name, width, height, pixels, rgb);
        std::filesystem::copy_file(::testing::TempDir() + name + ".png", golden,
                                   std::filesystem::copy_options::overwrite_existing);
        return;
    }
    uint32_t goldenWidth = 0, goldenHeight = 0;
    const std::vector<uint32_t> expected = ReadPng(golden, &goldenWidth, &goldenHeight);
    ASSERT_FALSE(expected.empty()) << "no golden " << golden;
    ASSERT_EQ(goldenWidth, width);
    ASSERT_EQ(goldenHeight, height);
    size_t differing = 0;
    std::vector<uint32_t> difference(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const bool same = pixels[i] == expected[i];
        differing += same ? 0 : 1;
        difference[i] = same ? (pixels[i] >> 2 & 0x3F3F3F) : 0xFF00FF;
    }
    if (differing > 0)
    {
        WriteTestPng(name, width, height, pixels, rgb);
        WriteTestPng(name + "-diff", width, height, difference, rgb);
    }
    EXPECT_EQ(differing, 0u) << name << " differs from its golden; see " << ::testing::TempDir();
}
