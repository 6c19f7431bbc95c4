// A font archive, read, and every character drawn with each of its fonts on a 32-bit and a
// 24-bit surface and measured by the text boxes' line breaker.

#include "core/CoreDXSurface.h"
#include "core/CoreDirectDraw.h"
#include "fuzz/FuzzSupport.h"
#include "guisys/GameFont.h"
#include "guisys/GameFontArchive.h"
#include "guisys/GuiSysLineBreaker.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
// The widest a character can advance with sane metrics: the advance width and both bearings
// at the limit, plus one.
constexpr int32_t kWidestAdvance = 3 * GAME_FONT_MAX_METRIC + 1;

CCoreDXSurface* Surface(uint32_t bits)
{
    static CPlatDisplay display;
    g_pDirectDraw = &display;
    static const CCorePixelFormat argb32{32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
    static const CCorePixelFormat rgb24{24, 0xFF0000, 0x00FF00, 0x0000FF, 0};
    static const auto make = [](const CCorePixelFormat& format)
    {
        auto surface = std::make_unique<CCoreDXSurface>();
        surface->Initialize(64, 48, &format);
        return surface;
    };
    static const std::unique_ptr<CCoreDXSurface> deep = make(argb32);
    static const std::unique_ptr<CCoreDXSurface> shallow = make(rgb24);
    return bits == 32 ? deep.get() : shallow.get();
}

void Exercise(CGameFont& font, const std::string& everyByte)
{
    for (uint32_t c = 0; c < 256; ++c)
        FuzzCheck(std::abs(font.GetCharAdvance(uint8_t(c))) <= kWidestAdvance,
                  "a character advances further than sane metrics allow");
    for (const uint32_t bits : {32u, 24u})
        for (const int32_t x : {0, 7, -20, 2147483000})
            font.DrawText(everyByte.c_str(), Surface(bits), x, x % 11, 0, 0xC08040);
    SGuiSysBreakRules rules;
    rules.m_font = &font;
    rules.m_room = 40;
    CGuiSysLineBreaker breaker(everyByte.c_str(), int32_t(everyByte.size()), rules);
    int32_t steps = 0;
    while (breaker.Next() != CGuiSysLineBreaker::END)
        FuzzCheck(++steps <= 2 * int32_t(everyByte.size()) + 2, "the line breaker does not end");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::string everyByte;
    if (everyByte.empty())
        for (int c = 1; c < 256; ++c)
            everyByte.push_back(char(c));
    FuzzWriteInput("Input.vkf", data, size);
    CGameFontArchive archive;
    if (archive.ReadArchiveFile("Input.vkf", FuzzScratchFolder().c_str()))
        for (CGameFont* font = archive.GetNextFont(nullptr); font; font = archive.GetNextFont(font))
            Exercise(*font, everyByte);
    FuzzClearScratch();
    return 0;
}
