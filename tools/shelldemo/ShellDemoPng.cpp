/*
 * Writes a picture of 32-bit pixels to a file as an 8-bit RGB PNG, one row at a time through
 * libpng.
 */
#include "tools/shelldemo/ShellDemoPng.h"

#include <png.h>

#include <cstdio>

bool WriteShellDemoPng(const std::string& path, uint32_t width, uint32_t height,
                       const std::vector<uint32_t>& pixels)
{
    if (pixels.size() < size_t(width) * height || width == 0 || height == 0)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Made before setjmp, so that a jump back from a libpng error skips no destructor.
    std::vector<png_byte> row(size_t(width) * 3);
    bool written = false;
    // A libpng error returns here with a nonzero value, which skips the block and leaves written
    // false.
    if (png && info && !setjmp(png_jmpbuf(png)))
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (uint32_t y = 0; y < height; ++y)
        {
            for (uint32_t x = 0; x < width; ++x)
            {
                const uint32_t p = pixels[size_t(y) * width + x];
                // The top byte is dropped: 0x00336699 becomes 33, 66, 99 in hex.
                row[3 * x] = png_byte(p >> 16);
                row[3 * x + 1] = png_byte(p >> 8);
                row[3 * x + 2] = png_byte(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose stands first so that it runs even after a failure; its result also catches buffered
    // data that could not be written.
    return std::fclose(file) == 0 && written;
}
