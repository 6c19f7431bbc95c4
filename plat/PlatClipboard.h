#pragma once

#include <cstddef>
#include <string>

// The desktop's text clipboard, in the program's single-byte Windows-1252 text. The window
// system keeps UTF-8; the stand-in converts both ways. What other programs put there is outside
// input: it is read up to PLAT_CLIPBOARD_MOST_BYTES or its first NUL, invalid UTF-8 is skipped
// and characters that 1252 lacks are dropped.

constexpr size_t PLAT_CLIPBOARD_MOST_BYTES = 60000;

// Where the UTF-8 text lives: the window system's clipboard by default, or one in memory.
class IPlatClipboard
{
public:
    virtual ~IPlatClipboard() = default;
    virtual bool SetUtf8(const std::string& text) = 0;
    // At most most bytes, not counting the end; false when there is no text.
    virtual bool GetUtf8(std::string* text, size_t most) = 0;
};

// A clipboard of its own, for tests and for runs without a window system. It keeps exactly the
// bytes it is given, NULs and invalid sequences included, as another program might.
class CPlatMemoryClipboard : public IPlatClipboard
{
public:
    bool SetUtf8(const std::string& text) override;
    bool GetUtf8(std::string* text, size_t most) override;

    bool m_hasText = false;
    std::string m_bytes;
};

// False when the clipboard could not take or give text (nothing changes).
bool PlatSetClipboardText(const char* ansiText);
bool PlatGetClipboardText(std::string* ansiText);

// Null restores the window system's clipboard. The clipboard must outlive its use.
void PlatSetClipboard(IPlatClipboard* clipboard);

// Keeps the well-formed UTF-8 sequences of text and skips every byte that starts none
// (overlong forms, surrogates and code points above U+10FFFF included).
std::string PlatValidUtf8(const std::string& text);
