/*
 * Builds a resource file in two passes over the pictures. The first draws and converts them and
 * collects the shared palettes, so that the table size is known when the file is created and every
 * shared palette is complete before it is written. The second writes the entries in manifest
 * order, each shared palette just ahead of its first user and the palette of an "8" picture just
 * after it. A picture refused in the first pass stops the work before the output file is touched.
 */
#include "tools/gra/GraWriter.h"

#include "core/CoreCrc32.h"
#include "core/CoreDXSurface.h"
#include "core/CoreGraphic.h"
#include "core/CorePalette.h"
#include "core/CoreResourceFile.h"
#include "tools/gra/GraDrawing.h"
#include "tools/gra/GraSharedEntries.h"
#include "tools/gra/GraSharedPalettes.h"

#include <map>
#include <memory>
#include <stdexcept>

// Names are checked when the manifest is read, and "auto" and "layer" are replaced by a real
// format before they get here, so the final return serves "8".
CCorePixelFormat GraFormatNamed(const std::string& name)
{
    if (name == "argb32")
        return g_graArgb32;
    // The two low bytes hold a 555 colour and the third byte the alpha: 0xFF001F is opaque blue.
    if (name == "24a")
        return {24, 0x7C00, 0x03E0, 0x001F, 0xFF0000};
    if (name == "24")
        return {24, 0xFF0000, 0x00FF00, 0x0000FF, 0};
    if (name == "565")
        return {16, 0xF800, 0x07E0, 0x001F, 0};
    if (name == "555")
        return {16, 0x7C00, 0x03E0, 0x001F, 0};
    if (name == "555a")
        return {16, 0x7C00, 0x03E0, 0x001F, 0x8000};
    return {8, 0, 0, 0, 0};
}

namespace
{
// Low byte first on any machine: 0x11223344 is stored as 44 33 22 11.
void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// A graphic written as a GRA1 entry: the 36-byte header without the palette index.
class CGra1Entry : public CCoreResource
{
public:
    explicit CGra1Entry(CCoreGraphic& graphic)
        : CCoreResource(CORE_RESOURCE_GRA1), m_graphic(graphic)
    {
    }
    // The wrapper exists only for writing, so both ways of loading refuse. It refers to the
    // graphic without owning it, and the graphic must outlive it.
    bool LoadFromResource(CCoreResourceFile*, int32_t) override { return false; }
    bool Load(CCoreFile*) override { return false; }
    bool SaveToResource(CCoreResourceFile* file) override { return file->SaveResource(this); }
    bool IsValid() override { return m_graphic.IsValid(); }

    bool Save(CCoreFile* file) override
    {
        const CCoreGraphicHeader& h = m_graphic.GetHeader();
        // Nine fields of four bytes, each filled below before the header is written.
        uint8_t header[36];
        PutU32(header, CORE_RESOURCE_GRA1);
        // Width goes in the low half and height in the high half: 100 by 50 gives 0x00320064. The
        // casts to 16 bits matter for the position, where a negative x would otherwise set the
        // bits of y.
        PutU32(header + 4, uint16_t(h.width) | uint32_t(uint16_t(h.height)) << 16);
        PutU32(header + 8, uint16_t(h.x) | uint32_t(uint16_t(h.y)) << 16);
        PutU32(header + 12, h.format.bitDepth);
        PutU32(header + 16, h.format.redMask);
        PutU32(header + 20, h.format.greenMask);
        PutU32(header + 24, h.format.blueMask);
        PutU32(header + 28, h.format.alphaMask);
        PutU32(header + 32, h.colourKey);
        if (file->Write(header, 1, sizeof header) != sizeof header)
            return false;
        CCoreSurface* surface = m_graphic.GetSurface();
        const uint8_t* pixels = surface->Lock(nullptr, 0);
        if (!pixels)
            return false;
        const uint32_t row = surface->GetBytesPerPixel() * surface->GetWidth();
        bool written = true;
        // Rows go out one by one without their pitch padding. The first short write ends the loop,
        // and the surface is still unlocked afterwards.
        for (uint32_t y = 0; written && y < surface->GetHeight(); ++y)
            written = file->Write(pixels + size_t(y) * surface->GetPitch(), 1, row) == row;
        surface->Unlock(nullptr);
        return written;
    }

private:
    CCoreGraphic& m_graphic;
};

// An 8-bit copy of a premultiplied picture: index 0 for fully transparent pixels, one index
// for each other colour, at most 255 of them.
std::unique_ptr<CCoreGraphic> Indexed(const CGraPicture& picture, CCoreGraphic& source,
                                      int32_t paletteEntry, CCorePalette& palette)
{
    CCoreSurface* from = source.GetSurface();
    const uint32_t width = from->GetWidth(), height = from->GetHeight();
    const CCorePixelFormat eight{8, 0, 0, 0, 0};
    CCoreDXSurface indices;
    if (!indices.Initialize(width, height, &eight))
        throw std::runtime_error("cannot create an 8-bit surface");
    // Indices are given in the order colours first appear, scanning from the top left. The same
    // colour with two different alphas takes two indices.
    std::map<uint32_t, uint8_t> colours;
    uint8_t entries[1024] = {};
    const uint8_t* in = from->Lock(nullptr, 0);
    uint8_t* out = indices.Lock(nullptr, 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t value =
                CoreReadPixel(in + size_t(y) * from->GetPitch() + 4 * size_t(x), 4);
            uint8_t index = 0;
            // The top byte is the alpha. Whatever the other bytes hold, a pixel with alpha 0 gets
            // index 0, whose palette entry stays all zero.
            if (value >> 24)
            {
                auto found = colours.find(value);
                if (found == colours.end())
                {
                    // Tested before a new index is made: a 256th colour would wrap to index 0 and
                    // turn transparent.
                    if (colours.size() == 255)
                        throw std::runtime_error("line " + std::to_string(picture.line) +
                                                 ": more than 255 colours for an 8-bit graphic");
                    const uint8_t next = uint8_t(colours.size() + 1);
                    // Storing the value low byte first gives the palette its order of blue, green,
                    // red, alpha: 0x80402010 becomes 10 20 40 80.
                    PutU32(entries + 4 * size_t(next), value);
                    found = colours.emplace(value, next).first;
                }
                index = found->second;
            }
            out[size_t(y) * indices.GetPitch() + x] = index;
        }
    from->Unlock(nullptr);
    indices.Unlock(nullptr);
    palette.SetEntries(entries, 0, 256);
    // Set before the copy below, as the graphic learns its palette entry only from this surface.
    indices.SetPaletteIndex(paletteEntry);
    auto graphic = std::make_unique<CCoreGraphic>();
    const CCoreRect all{0, 0, int32_t(width), int32_t(height)};
    if (!graphic->CreateFromGraphic(&indices, &all, nullptr))
        throw std::runtime_error("cannot copy an 8-bit graphic");
    return graphic;
}
// Makes a new graphic and leaves the drawn one as it was, so Converted can try argb32 and then
// start again from the same source for 565.
std::unique_ptr<CCoreGraphic> ConvertedTo(const CGraPicture& picture, CCoreGraphic& drawn,
                                          const std::string& formatName)
{
    const CCorePixelFormat format = GraFormatNamed(formatName);
    const CCoreRect all{0, 0, drawn.GetHeader().width, drawn.GetHeader().height};
    auto converted = std::make_unique<CCoreGraphic>();
    if (!converted->CreateFromGraphic(drawn.GetSurface(), &all, &format))
        throw std::runtime_error("line " + std::to_string(picture.line) + ": cannot convert to " +
                                 formatName);
    return converted;
}

// "auto" keeps 32 bits only for a picture with alpha: the copy of an opaque one has lost its
// alpha mask, and 16 bits are all the screen shows of it. "layer" is the same for pictures that
// are only drawn into 32-bit layers, where an opaque one of few colours can take 8 bits.
std::unique_ptr<CCoreGraphic> Converted(const CGraPicture& picture, CCoreGraphic& drawn)
{
    if (picture.format != "auto" && picture.format != "layer")
        return ConvertedTo(picture, drawn, picture.format);
    std::unique_ptr<CCoreGraphic> converted = ConvertedTo(picture, drawn, "argb32");
    if (converted->GetHeader().format.alphaMask == 0)
        return ConvertedTo(picture, drawn, "565");
    return converted;
}

// Loading an 8-bit picture loads its palette too: only a picture this large saves enough bytes
// to be worth the time.
constexpr int32_t kLeastIndexedPixels = 8000;

// A picture made and converted, before it is written: the 8-bit format is converted as it is
// written, next to its palette; -1 for palette: not one of the shared palettes'.
struct SMadePicture
{
    std::unique_ptr<CCoreGraphic> drawn;
    std::unique_ptr<CCoreGraphic> converted;
    int32_t palette = -1;
};

SMadePicture Made(const CGraPicture& picture, CGraSharedPalettes& palettes)
{
    SMadePicture made;
    made.drawn = MakeGraPicture(picture);
    // This format needs the entry number of its palette, which is known only while writing, so the
    // drawn picture is kept and converted stays null until then.
    if (picture.format == "8")
    {
        if (picture.gra1)
            throw std::runtime_error("line " + std::to_string(picture.line) +
                                     ": a GRA1 entry has no palette");
        return made;
    }
    made.converted = Converted(picture, *made.drawn);
    // The 32-bit original is no longer needed, and every made picture stays in memory until the
    // second pass.
    made.drawn.reset();
    const CCoreGraphicHeader& header = made.converted->GetHeader();
    // A depth of 16 means that the picture turned out opaque. GRA1 is left out because its header
    // has no palette index. A picture of 100 by 80 just qualifies, one of 100 by 79 does not. Add
    // may still answer -1, and the picture then stays 565.
    if (picture.format == "layer" && !picture.gra1 && header.format.bitDepth == 16 &&
        int32_t(header.width) * header.height >= kLeastIndexedPixels)
        made.palette = palettes.Add(*made.converted);
    return made;
}
} // namespace

void WriteGraFile(const std::vector<CGraPicture>& pictures, const std::string& path)
{
    CGraSharedPalettes palettes;
    std::vector<SMadePicture> made;
    int32_t capacity = 0;
    for (const CGraPicture& picture : pictures)
    {
        made.push_back(Made(picture, palettes));
        // An "8" picture takes a second entry for its own palette. One such picture and two
        // "layer" pictures that share a palette need 2 + 1 + 1, plus 1 for the palette: 5 entries.
        // A repeated picture still counts, since it gets its own place in the table.
        capacity += picture.format == "8" ? 2 : 1;
    }
    capacity += int32_t(palettes.GetCount());
    CCoreResourceFile file;
    if (!file.Create(path.c_str(), capacity))
        throw std::runtime_error("cannot write " + path);
    CGraSharedEntries shared(file);
    // The file entry of each shared palette, -1 until it has been written.
    std::vector<int32_t> paletteEntries(palettes.GetCount(), -1);
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        const CGraPicture& picture = pictures[i];
        SMadePicture& m = made[i];
        const auto refuse = [&] {
            throw std::runtime_error("line " + std::to_string(picture.line) +
                                     ": cannot write the entry");
        };
        // Filled by whichever branch needs it. An "8" picture is saved before its palette, so it
        // refers to the current count plus 1: with 5 entries in the file, the graphic becomes
        // entry 5 and the palette entry 6.
        CCorePalette palette;
        if (m.palette >= 0)
        {
            // A reference, so the number assigned below is remembered for the later pictures of
            // the same palette.
            int32_t& entry = paletteEntries[size_t(m.palette)];
            // A shared palette goes into the file before the first picture that uses it.
            if (entry < 0)
            {
                // Read before the palette is saved, while the count still equals the index it will
                // get.
                entry = file.GetEntryCount();
                palettes.FillPalette(m.palette, &palette);
                if (!palette.SaveToResource(&file))
                    refuse();
            }
            // The 565 version is read for the last time here and replaced by its 8-bit copy.
            m.converted = palettes.Indexed(*m.converted, m.palette, entry);
        }
        else if (picture.format == "8")
            m.converted = Indexed(picture, *m.drawn, file.GetEntryCount() + 1, palette);
        // The position must be set before saving: it is written in the header, and it is part of
        // what decides whether two pictures are equal.
        m.converted->SetPosition(picture.x, picture.y);
        // Only the last route looks for repeats. An "8" picture names a palette entry of its own
        // in its header, so it would never equal an earlier one.
        bool saved;
        if (picture.gra1)
        {
            CGra1Entry entry(*m.converted);
            saved = entry.SaveToResource(&file);
        }
        else if (picture.format == "8")
            saved = m.converted->SaveToResource(&file) && palette.SaveToResource(&file);
        else
            saved = shared.Save(*m.converted);
        if (!saved)
            refuse();
    }
    file.Close();
}
