/*
 * Composes the screen, copies a rectangle of the back buffer into packed 8-bit RGB and has libpng
 * write it to a file. The buffer is rendered first and stays locked only while its pixels are
 * copied, not during the file write.
 */
#include "tools/gamedemo/GameDemoPicture.h"

#include "core/CoreScreen.h"
#include "core/CoreSurface.h"
#include "core/DrawingPipeline.h"
#include "game/Lexavant2Application.h"
#include "plat/PlatPresenter.h"

#include <png.h>

#include <algorithm>
#include <vector>

bool WriteScreenPng(CLexavant2_Application& application, const std::string& path, int32_t x,
                    int32_t y, int32_t width, int32_t height)
{
    CCoreScreen* screen = application.GetScreen();
    CDrawingPipeline* pipeline = screen ? screen->GetPipeline() : nullptr;
    CCoreSurface* back = screen ? screen->GetBackBuffer() : nullptr;
    if (!pipeline || !back)
        return false;
    pipeline->Render();
    if (width <= 0 || height <= 0)
    {
        x = y = 0;
        width = int32_t(back->GetWidth());
        height = int32_t(back->GetHeight());
    }
    // Right and bottom are exclusive, and the lock gives a pointer to the rectangle's own top left
    // pixel, so the rows and columns below count from 0.
    const CCoreRect area{x, y, x + width, y + height};
    const uint8_t* base = back->Lock(&area, 0);
    if (!base)
        return false;
    const uint32_t bytes = back->GetBytesPerPixel();
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int32_t row = 0; row < height; ++row)
        for (int32_t col = 0; col < width; ++col)
        {
            const uint32_t pixel = PlatWidenPixel(
                CoreReadPixel(base + size_t(row) * back->GetPitch() + size_t(col) * bytes, bytes),
                back->GetRequestedFormat());
            // Rows are packed without padding: at width 100, the pixel at row 2, column 5 starts
            // at byte 615.
            uint8_t* out = &rgb[(size_t(row) * size_t(width) + size_t(col)) * 3];
            out[0] = uint8_t(pixel >> 16);
            out[1] = uint8_t(pixel >> 8);
            out[2] = uint8_t(pixel);
        }
    back->Unlock(&area);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}
