/*
 * Copies an image surface to a PNG file row by row, repacking each 32-bit pixel into three bytes
 * and dropping its top byte. A libpng error jumps out of the writing block, and success and
 * failure then share the same cleanup before the result is judged.
 */
#include "tools/gra/GraPng.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

void WriteGraPng(cairo_surface_t* image, const std::string& path)
{
    // Cairo may hold drawing back, so it must be finished before the pixels are read directly from
    // memory.
    cairo_surface_flush(image);
    const int32_t width = cairo_image_surface_get_width(image);
    const int32_t height = cairo_image_surface_get_height(image);
    const int32_t stride = cairo_image_surface_get_stride(image);
    const uint8_t* data = cairo_image_surface_get_data(image);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Allocated before setjmp, so that a jump out of libpng does not skip its destructor.
    std::vector<png_byte> row(size_t(width) * 3);
    bool written = false;
    // After a libpng error, control returns here with a nonzero value; the block is skipped and
    // written stays false.
    if (png && info && !setjmp(png_jmpbuf(png)))
    {
        png_init_io(png, file);
        png_set_compression_level(png, 1);
        png_set_filter(png, 0, PNG_FILTER_NONE);
        png_set_IHDR(png, info, uint32_t(width), uint32_t(height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int32_t y = 0; y < height; ++y)
        {
            for (int32_t x = 0; x < width; ++x)
            {
                uint32_t pixel;
                // Cairo keeps a pixel as a native 32-bit word, so shifts find the colours on
                // either byte order: 0xFF102030 gives 10, 20, 30.
                std::memcpy(&pixel, data + size_t(y) * stride + 4 * size_t(x), 4);
                row[3 * size_t(x)] = png_byte(pixel >> 16);
                row[3 * size_t(x) + 1] = png_byte(pixel >> 8);
                row[3 * size_t(x) + 2] = png_byte(pixel);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose comes first in the test, so the file is closed in either case; it also reports
    // buffered data that could not be written.
    if (std::fclose(file) != 0 || !written)
        throw std::runtime_error("cannot write " + path);
}
