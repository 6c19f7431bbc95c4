/*
 * Brings a picture's pixels to one common colour layout and hands them to the PNG comparison under
 * the golden's path.
 */
#include "tests/guisys/GoldenImage.h"

#include "tests/core/shell/GoldenPng.h"

#include "plat/PlatPresenter.h"

namespace
{

std::string GoldenPath(const std::string& name)
{
    return std::string(LEXAVANT_SOURCE_DIR) + "/tests/fixtures/guisys/" + name + ".png";
}

} // namespace

void ExpectGoldenImage(const std::string& name, uint32_t width, uint32_t height,
                       const std::vector<uint32_t>& pixels, const CCorePixelFormat& format)
{
    std::vector<uint32_t> wide(pixels.size());
    // The mask drops the top byte, so a difference in that byte alone does not fail.
    for (size_t i = 0; i < pixels.size(); ++i)
        wide[i] = PlatWidenPixel(pixels[i], format) & 0xFFFFFF;
    ExpectGoldenPng(GoldenPath(name), name, width, height, wide);
}
