/*
 * Copies the screen's pixels into plain 0xRRGGBB values and can write them to a PNG through
 * libpng. WriteScreenPicture builds on ReadScreenPixels, which chooses the surface to read, locks
 * it for the copy and unlocks it afterwards.
 */
#include "screens/ScreenPicture.h"

#include "core/CoreApplication.h"
#include "core/CoreScreen.h"
#include "core/CoreSurface.h"
#include "core/DrawingPipeline.h"
#include "plat/PlatPresenter.h"

#include <png.h>

bool ReadScreenPixels(CCoreApplication& application, std::vector<uint32_t>* pixels, uint32_t* width,
                      uint32_t* height)
{
    CCoreScreen* screen = application.GetScreen();
    CDrawingPipeline* pipeline = screen ? screen->GetPipeline() : nullptr;
    if (!pipeline)
        return false;
    CCoreSurface* surface = screen->GetBackBuffer();
    // Rendering first brings the back buffer up to date with the layers. With the pipeline off,
    // the picture is on the primary surface instead.
    if (pipeline->IsEnabled())
        pipeline->Render();
    else
        surface = screen->GetPrimarySurface();
    if (!surface)
        return false;
    *width = surface->GetWidth();
    *height = surface->GetHeight();
    const CCoreRect area{0, 0, int32_t(*width), int32_t(*height)};
    const uint8_t* base = surface->Lock(&area, 0);
    // Past this point there is no early return, so a successful Lock is met by its Unlock.
    if (!base)
        return false;
    const uint32_t bytes = surface->GetBytesPerPixel();
    pixels->assign(size_t(*width) * *height, 0);
    for (uint32_t row = 0; row < *height; ++row)
        for (uint32_t column = 0; column < *width; ++column)
        {
            // Source rows are a pitch apart, which may be more than width times bytes, while the
            // result is packed without gaps. The mask clears the top byte, leaving only the
            // colour.
            const uint8_t* at = base + size_t(row) * surface->GetPitch() + size_t(column) * bytes;
            (*pixels)[size_t(row) * *width + column] =
                PlatWidenPixel(CoreReadPixel(at, bytes), surface->GetRequestedFormat()) & 0xFFFFFF;
        }
    surface->Unlock(&area);
    return true;
}

bool WriteScreenPicture(CCoreApplication& application, const std::string& path)
{
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    if (!ReadScreenPixels(application, &pixels, &width, &height))
        return false;
    std::vector<uint8_t> rgb(pixels.size() * 3);
    for (size_t index = 0; index < pixels.size(); ++index)
    {
        // The bytes go in the order red, green, blue: 0x1820B8 becomes 0x18, 0x20, 0xB8.
        rgb[index * 3] = uint8_t(pixels[index] >> 16);
        rgb[index * 3 + 1] = uint8_t(pixels[index] >> 8);
        rgb[index * 3 + 2] = uint8_t(pixels[index]);
    }
    // libpng's simplified interface wants the structure zeroed and its version set before use.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    // The stride 0 tells libpng that the rows follow each other without padding, as they do in
    // rgb.
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}
