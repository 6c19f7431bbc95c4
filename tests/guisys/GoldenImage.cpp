#include "tests/guisys/GoldenImage.h"

#include "tests/core/shell/ShellTestSupport.h"

#include "plat/PlatPresenter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>

namespace
{

std::string GoldenPath(const std::string& name)
{
    return std::string(LEXAVANT_SOURCE_DIR) + "/tests/fixtures/guisys/" + name + ".png";
}

// 0xRRGGBB per pixel; empty when the file cannot be read.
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

void ExpectGoldenImage(const std::string& name, uint32_t width, uint32_t height,
                       const std::vector<uint32_t>& pixels, const CCorePixelFormat& format)
{
    std::vector<uint32_t> wide(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        wide[i] = PlatWidenPixel(pixels[i], format) & 0xFFFFFF;
    const CCorePixelFormat rgb{32, 0xFF0000, 0x00FF00, 0x0000FF, 0};
    const char* remake = std::getenv("LEXAVANT_REMAKE_GOLDENS");
    if (remake && std::string(remake) == "1")
    {
        WriteTestPng(name, width, height, wide, rgb);
        std::filesystem::copy_file(::testing::TempDir() + name + ".png", GoldenPath(name),
                                   std::filesystem::copy_options::overwrite_existing);
        return;
    }
    uint32_t goldenWidth = 0, goldenHeight = 0;
    const std::vector<uint32_t> golden = ReadPng(GoldenPath(name), &goldenWidth, &goldenHeight);
    ASSERT_FALSE(golden.empty()) << "no golden " << GoldenPath(name);
    ASSERT_EQ(goldenWidth, width);
    ASSERT_EQ(goldenHeight, height);
    size_t differing = 0;
    std::vector<uint32_t> difference(wide.size());
    for (size_t i = 0; i < wide.size(); ++i)
    {
        const bool same = wide[i] == golden[i];
        differing += same ? 0 : 1;
        difference[i] = same ? (wide[i] >> 2 & 0x3F3F3F) : 0xFF00FF;
    }
    if (differing > 0)
    {
        WriteTestPng(name, width, height, wide, rgb);
        WriteTestPng(name + "-diff", width, height, difference, rgb);
    }
    EXPECT_EQ(differing, 0u) << name << " differs from its golden";
}
