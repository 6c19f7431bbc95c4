/*
 * Turns a golden PNG into packed 0xRRGGBB pixels with libpng's simplified interface, then compares
 * first the size and then each pixel with the picture given. When goldens are being remade it
 * returns before any comparison.
 */
#include "tests/core/shell/GoldenPng.h"

#include "tests/core/shell/ShellTestSupport.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>

namespace
{
// 0xRRGGBB per pixel; empty when the file cannot be read.
std::vector<uint32_t> ReadPng(const std::string& path, uint32_t* width, uint32_t* height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // Has libpng convert whatever the file holds to three bytes a pixel; PNG_IMAGE_SIZE depends on
    // it, so it is set first.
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

// The pixels must be width * height values, row by row. A failed ASSERT leaves only this function,
// not the calling test.
void ExpectGoldenPng(const std::string& goldenPath, const std::string& name, uint32_t width,
                     uint32_t height, const std::vector<uint32_t>& pixels)
{
    const CCorePixelFormat rgb{32, 0xFF0000, 0x00FF00, 0x0000FF, 0};
    const char* remake = std::getenv("LEXAVANT_REMAKE_GOLDENS");
    if (remake && std::string(remake) == "1")
    {
        WriteTestPng(name, width, height, pixels, rgb);
        std::filesystem::copy_file(::testing::TempDir() + name + ".png", goldenPath,
                                   std::filesystem::copy_options::overwrite_existing);
        return;
    }
    uint32_t goldenWidth = 0, goldenHeight = 0;
    const std::vector<uint32_t> golden = ReadPng(goldenPath, &goldenWidth, &goldenHeight);
    ASSERT_FALSE(golden.empty()) << "no golden " << goldenPath;
    ASSERT_EQ(goldenWidth, width);
    ASSERT_EQ(goldenHeight, height);
    size_t differing = 0;
    std::vector<uint32_t> difference(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const bool same = pixels[i] == golden[i];
        differing += same ? 0 : 1;
        // Equal pixels are dimmed to a quarter, the mask keeping bits from sliding into the next
        // channel; differing ones turn magenta.
        difference[i] = same ? (pixels[i] >> 2 & 0x3F3F3F) : 0xFF00FF;
    }
    if (differing > 0)
    {
        WriteTestPng(name, width, height, pixels, rgb);
        WriteTestPng(name + "-diff", width, height, difference, rgb);
    }
    EXPECT_EQ(differing, 0u) << name << " differs from its golden; see " << ::testing::TempDir();
}
