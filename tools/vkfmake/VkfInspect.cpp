/*
 * Shows what a font archive holds, as text or as a PNG sheet. Both public functions load the
 * archive through LoadArchive, which throws if the header cannot be read or no font loads.
 * PrintVkfInfo lists the header and measures each font; WriteVkfSheet draws the first font with
 * the engine's own DrawText into a memory surface, then copies the pixels into a cairo image and
 * writes that out.
 */
#include "tools/vkfmake/VkfInspect.h"

#include "guisys/GameFont.h"
#include "guisys/GameFontArchive.h"

#include "core/CoreDXSurface.h"
#include "core/CoreDirectDraw.h"

#include "plat/PlatFile.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace
{

// Loads the archive whole, header and fonts.
struct SLoadedArchive
{
    SGameFontArchiveHeader header{};
    CGameFontArchive archive;
};

// Reads the file itself for the header fields, then has the engine's archive class load it by name
// and folder. "out/A.vkf" splits into "out/" and "A.vkf"; a path without a slash uses the folder
// ".".
void LoadArchive(const std::string& path, SLoadedArchive* loaded)
{
    std::vector<uint8_t> bytes;
    if (!PlatReadWholeFile(path, bytes) ||
        !ParseFontArchiveHeader(bytes.data(), bytes.size(), &loaded->header))
        throw std::runtime_error("cannot read the header of " + path);
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!loaded->archive.ReadArchiveFile(name.c_str(), folder.c_str()) ||
        !loaded->archive.GetNextFont(nullptr))
        throw std::runtime_error(path + " holds no font the engine loads");
}

constexpr uint32_t kIvory = 0xF3EBD8;
constexpr uint32_t kInk = 0x1E1610;
constexpr uint32_t kWood = 0x6B4423;
constexpr uint32_t kLight = 0xFFF6E0;
constexpr int32_t kMargin = 8;

// Characters beyond ASCII are written as single bytes, because the font is indexed by byte and not
// by UTF-8 sequence.
const char* const kSamples[] = {
    "The quick brown fox jumps over the lazy dog. 0123456789",
    "SPHINX OF BLACK QUARTZ, JUDGE MY VOW! Score: 1,234 (+56)",
    "\xC4\xD6\xDC \xE4\xF6\xFC \xE9\xE8\xEA \xE7 \xDF \xF1 \x80 5 \x93quoted\x94 \x96 dash \x85",
};

} // namespace

void PrintVkfInfo(const std::string& archive, std::ostream& out)
{
    SLoadedArchive loaded;
    LoadArchive(archive, &loaded);
    const SGameFontArchiveHeader& header = loaded.header;
    // One byte longer than the field and zeroed, so the text ends even if all eight bytes are
    // used.
    char version[9] = {};
    std::memcpy(version, header.m_version, 8);
    out << "version " << version << "\n"
        << "fonts " << header.m_fontCount << "\n"
        << "glyph records per font " << header.m_glyphsPerFont << "\n"
        << "characters " << int(header.m_firstChar) << "-" << int(header.m_lastChar) << "\n"
        << "tables A-F at";
    for (const uint32_t offset : header.m_offsets)
        out << " " << offset;
    out << "\n";
    uint32_t index = 0;
    for (CGameFont* font = loaded.archive.GetNextFont(nullptr); font;
         font = loaded.archive.GetNextFont(font), ++index)
    {
        uint32_t images = 0, widest = 0;
        // The counter is wider than a byte so that the loop can end when the last character is
        // 255.
        for (uint32_t c = font->GetFirstChar(); c <= font->GetLastChar(); ++c)
        {
            images += font->HasImage(uint8_t(c)) ? 1 : 0;
            widest = std::max<uint32_t>(widest, uint32_t(font->GetCharAdvance(uint8_t(c))));
        }
        out << "font " << index << ": line height " << font->GetLineHeight() << ", descent "
            << font->GetDescent() << ", second value " << font->GetSecondValue() << ", sheet "
            << font->GetSheetWidth() << " x " << font->GetSheetHeight() << " x "
            << font->GetSheetBytesPerPixel() << ", " << images << " images, widest advance "
            << widest << ", \"Hello\" "
            << font->GetCharAdvance('H') + font->GetCharAdvance('e') +
                   2 * font->GetCharAdvance('l') + font->GetCharAdvance('o')
            << " px\n";
    }
}

void WriteVkfSheet(const std::string& archive, const std::string& pngFile)
{
    SLoadedArchive loaded;
    LoadArchive(archive, &loaded);
    CGameFont& font = *loaded.archive.GetNextFont(nullptr);
    const int32_t line = font.GetLineHeight();
    int32_t cellWidth = 0;
    // All cells share the widest advance of characters 32 to 255, the ones the grid shows, plus 6
    // pixels of space.
    for (uint32_t c = 32; c < 256; ++c)
        cellWidth = std::max(cellWidth, font.GetCharAdvance(uint8_t(c)));
    cellWidth += 6;
    const int32_t cellHeight = line + 4;
    const int32_t labelWidth = font.GetCharAdvance('F') * 2 + 12;
    int32_t sampleWidth = 0;
    for (const char* sample : kSamples)
    {
        int32_t width = 0;
        // Where char is signed, bytes from 0x80 up would be negative without the cast.
        for (const char* at = sample; *at; ++at)
            width += font.GetCharAdvance(uint8_t(*at));
        sampleWidth = std::max(sampleWidth, width);
    }
    const int32_t gridWidth = labelWidth + 16 * cellWidth;
    const int32_t panelWidth = std::max(gridWidth, sampleWidth) + 2 * kMargin;
    const int32_t sampleCount = int32_t(std::size(kSamples));
    // 14 rows of 16 cells hold the 224 characters from 32 to 255. The samples get one line more
    // than their number, which leaves room for the half-line gap above them.
    const int32_t panelHeight = 14 * cellHeight + (sampleCount + 1) * (line + 4) + 2 * kMargin;
    const int32_t width = 2 * panelWidth;
    const int32_t height = panelHeight;

    // A memory surface of the headless display, as the game's layers are.
    CPlatDisplay display;
    g_pDirectDraw = &display;
    // Clears the global pointer on every way out, exceptions included. Locals are destroyed in
    // reverse order, so the surface goes first, then the pointer is cleared, and the display goes
    // last.
    struct SDisplayGuard
    {
        ~SDisplayGuard() { g_pDirectDraw = nullptr; }
    } guard;
    CCoreDXSurface surface;
    // These masks match the 32-bit pixels of cairo's RGB24, which ignores the top byte, so rows
    // can be copied below without conversion.
    const CCorePixelFormat format{32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
    if (!surface.Initialize(uint32_t(width), uint32_t(height), &format))
        throw std::runtime_error("cannot make the sheet's surface");
    // Dark letters on ivory on the left, light letters on wood on the right.
    const struct
    {
        int32_t left;
        uint32_t paper, ink;
    } panels[] = {{0, kIvory, kInk}, {panelWidth, kWood, kLight}};
    for (const auto& panel : panels)
    {
        const CCoreRect area{panel.left, 0, panel.left + panelWidth, height};
        surface.EraseSurface(&area, 0xFF000000 | panel.paper);
        for (int32_t row = 0; row < 14; ++row)
        {
            const int32_t y = kMargin + row * cellHeight;
            // The label is the high hex digit of the row's codes: row 0 starts at 32, which is
            // 0x20, and reads "2x"; row 13 reads "Fx".
            const char label[] = {"0123456789ABCDEF"[(row + 2)], 'x', 0};
            font.DrawText(label, &surface, panel.left + kMargin, y, 0, panel.ink);
            for (int32_t column = 0; column < 16; ++column)
            {
                // Row 2, column 1 gives 32 + 32 + 1 = 65, the letter A.
                const char text[] = {char(32 + row * 16 + column), 0};
                font.DrawText(text, &surface,
                              panel.left + kMargin + labelWidth + column * cellWidth, y, 0,
                              panel.ink);
            }
        }
        int32_t y = kMargin + 14 * cellHeight + line / 2;
        for (const char* sample : kSamples)
        {
            font.DrawText(sample, &surface, panel.left + kMargin, y, 0, panel.ink);
            y += line + 4;
        }
    }

    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    const int32_t stride = cairo_image_surface_get_stride(image);
    uint8_t* data = cairo_image_surface_get_data(image);
    const uint8_t* pixels = surface.Lock(nullptr, 0);
    // Copied row by row because the surface's pitch and cairo's stride may each be longer than
    // width * 4 bytes and need not agree.
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(data + size_t(row) * stride, pixels + size_t(row) * surface.GetPitch(),
                    size_t(width) * 4);
    surface.Unlock(nullptr);
    // Cairo has to be told that its pixels were changed directly.
    cairo_surface_mark_dirty(image);
    // The status is kept so that the image is released before a failure throws.
    const cairo_status_t status = cairo_surface_write_to_png(image, pngFile.c_str());
    cairo_surface_destroy(image);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + pngFile + ": " + cairo_status_to_string(status));
}
