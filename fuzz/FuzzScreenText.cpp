// The information screens' texts ("help.dat", "Credits.txt"): read as the screens read them,
// then broken into lines as a text box and as list rows break them.

#include "fuzz/FuzzSupport.h"
#include "guisys/GameFont.h"
#include "guisys/GuiSysLineBreaker.h"
#include "screens/ScreenTextFile.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// Characters 32 to 126 without images, each advancing by its code's last digit plus 2.
CGameFont& Font()
{
    // The font is built on the first call and shared by later inputs, so its records are written
    // once for the process.
    static CGameFont font;
    static bool made = false;
    if (!made)
    {
        std::vector<uint8_t> records;
        for (uint32_t c = 32; c <= 126; ++c)
        {
            // One record is twelve 32-bit values, 48 bytes, so the 95 characters make 4560 bytes.
            // The eleventh value grows with the code's last digit: for 'A', code 65, it is 6.
            const int32_t values[12] = {GAME_FONT_NO_IMAGE,  0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        int32_t(c % 10 + 1), 0};
            // Bytes go out lowest first, so 6 becomes 6, 0, 0, 0. The cast to unsigned keeps the
            // shift free of sign bits.
            for (const int32_t value : values)
                for (int32_t i = 0; i < 4; ++i)
                    records.push_back(uint8_t(uint32_t(value) >> (8 * i)));
        }
        font.SetInfo(32, 126, 0, 12, 3);
        font.SetGlyphs(records.data(), 126 - 32 + 1);
        made = true;
    }
    return font;
}

void Break(const std::string& text, int32_t room, int32_t timeDigits)
{
    SGuiSysBreakRules rules;
    rules.m_font = &Font();
    rules.m_room = room;
    rules.m_timeDigits = timeDigits;
    const int32_t length = int32_t(text.size());
    const auto breaker = std::make_unique<CGuiSysLineBreaker>(text.c_str(), length, rules);
    int32_t steps = 0;
    while (breaker->Next() != CGuiSysLineBreaker::END)
    {
        // The bound turns an endless loop into a reported failure: a text of 10 characters may
        // take 22 steps before END, and an empty one 2.
        FuzzCheck(++steps <= 2 * length + 2, "the line breaker does not end");
        FuzzCheck(breaker->LineLength() <= GUISYS_MOST_LAYOUT_CHARS,
                  "a line is longer than its buffer");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWriteInput("help.dat", data, size);
    std::string text;
    FuzzCheck(ReadScreenTextFile(path.c_str(), &text), "a text file that exists is not read");
    FuzzCheck(text.size() <= kMostTextFileBytes && text.find('\0') == std::string::npos,
              "a read text is too long or holds a NUL");
    Break(text, 180, 4);
    // In a room of 7 some characters do not fit even alone: 'c', code 99, advances 11. The breaker
    // must still move on and reach END.
    Break(text, 7, 3);
    FuzzClearScratch();
    return 0;
}
