/*
 * Carries text between the program and whichever IPlatClipboard s_clipboard points to, SDL's by
 * default. Setting converts the program's text to UTF-8 and hands it on. Getting bounds the bytes,
 * cuts them at the first NUL, filters them through PlatValidUtf8 and then converts them, and the
 * caller's string is assigned only once all of that is done.
 */
#include "plat/PlatClipboard.h"

#include "plat/PlatAnsiText.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{

// SDL's clipboard needs the video subsystem, which the program's window holds; without it
// every call fails and nothing changes.
class CSdlClipboard : public IPlatClipboard
{
public:
    bool SetUtf8(const std::string& text) override
    {
        return SDL_SetClipboardText(text.c_str()) == 0;
    }

    bool GetUtf8(std::string* text, size_t most) override
    {
        if (!SDL_HasClipboardText())
            return false;
        char* held = SDL_GetClipboardText();
        if (!held)
            return false;
        // The bound may fall inside a character; PlatValidUtf8 drops such a cut tail later. The
        // held text is SDL's allocation and goes back through SDL_free.
        text->assign(held, strnlen(held, most));
        SDL_free(held);
        return true;
    }
};

CSdlClipboard s_sdlClipboard;
IPlatClipboard* s_clipboard = &s_sdlClipboard;

// The length of the well-formed sequence at text[at], or 0.
size_t SequenceLength(const std::string& text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    uint32_t code = 0;
    uint32_t least = 0;
    // C0 and C1 could only begin overlong two-byte forms, so they are refused as leads.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    }
    else
        return 0;
    if (at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i)
    {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // E2 82 AC gives 0x20AC and length 3; E0 80 80 gives 0, below the least of 0x800, and is
    // refused.
    return code < least || surrogate || code > 0x10FFFF ? 0 : length;
}

} // namespace

bool CPlatMemoryClipboard::SetUtf8(const std::string& text)
{
    m_bytes = text;
    m_hasText = true;
    return true;
}

bool CPlatMemoryClipboard::GetUtf8(std::string* text, size_t most)
{
    if (!m_hasText)
        return false;
    // find gives npos when there is no NUL, and the minimum then falls to the other two bounds.
    const size_t end = m_bytes.find('\0');
    text->assign(m_bytes, 0, std::min({end, most, m_bytes.size()}));
    return true;
}

std::string PlatValidUtf8(const std::string& text)
{
    std::string valid;
    for (size_t at = 0; at < text.size();)
    {
        const size_t length = SequenceLength(text, at);
        if (length == 0)
        {
            // Steps over one byte, not the whole failed sequence, so in E2 41 the letter after the
            // bad lead is kept.
            ++at;
            continue;
        }
        valid.append(text, at, length);
        at += length;
    }
    return valid;
}

bool PlatSetClipboardText(const char* ansiText)
{
    return s_clipboard->SetUtf8(PlatAnsiToUtf8(ansiText));
}

bool PlatGetClipboardText(std::string* ansiText)
{
    std::string held;
    if (!ansiText || !s_clipboard->GetUtf8(&held, PLAT_CLIPBOARD_MOST_BYTES))
        return false;
    // The stand-in may hand over more than asked: the bound holds here as well.
    held.resize(std::min(held.size(), std::min(held.find('\0'), PLAT_CLIPBOARD_MOST_BYTES)));
    *ansiText = PlatUtf8ToAnsi(PlatValidUtf8(held).c_str());
    return true;
}

void PlatSetClipboard(IPlatClipboard* clipboard)
{
    s_clipboard = clipboard ? clipboard : &s_sdlClipboard;
}
