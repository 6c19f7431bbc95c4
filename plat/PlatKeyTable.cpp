/*
 * Translates an SDL key into the virtual key, set-1 scan code and extended flag of a PC keyboard.
 * Letters and digits are computed from their place in SDL's scancode ranges, while the remaining
 * keys are found by linear search, first in the keypad table and then in the general one. The
 * tables are constant and the lookup keeps no state between calls, so the caller supplies the Num
 * Lock state each time.
 */
#include "plat/PlatKeyTable.h"

#include <SDL.h>

namespace
{
// One fixed row of the general table; neither the keyboard layout nor Num Lock changes what it
// yields.
struct SKey
{
    SDL_Scancode sdl;
    // Not unique: both Shift keys give 0x10 and are told apart by scan codes 0x2A and 0x36.
    uint8_t virtualKey;
    uint8_t scanCode;
    // Separates keys that share a scan code. Return and keypad Enter both give 0x0D with 0x1C, so
    // this flag is their only difference; Pause and Num Lock share 0x45 in the same way.
    bool extended;
};

// The 104-key layout. Letters and digits follow from their ranges below.
const SKey s_keys[] = {
    {SDL_SCANCODE_RETURN, 0x0D, 0x1C, false},
    {SDL_SCANCODE_ESCAPE, 0x1B, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, 0x08, 0x0E, false},
    {SDL_SCANCODE_TAB, 0x09, 0x0F, false},
    {SDL_SCANCODE_SPACE, 0x20, 0x39, false},
    {SDL_SCANCODE_MINUS, 0xBD, 0x0C, false},
    {SDL_SCANCODE_EQUALS, 0xBB, 0x0D, false},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0x1B, false},
    {SDL_SCANCODE_BACKSLASH, 0xDC, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, 0xDC, 0x2B, false},
    {SDL_SCANCODE_SEMICOLON, 0xBA, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, 0xDE, 0x28, false},
    {SDL_SCANCODE_GRAVE, 0xC0, 0x29, false},
    {SDL_SCANCODE_COMMA, 0xBC, 0x33, false},
    {SDL_SCANCODE_PERIOD, 0xBE, 0x34, false},
    {SDL_SCANCODE_SLASH, 0xBF, 0x35, false},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2, 0x56, false},
    {SDL_SCANCODE_CAPSLOCK, 0x14, 0x3A, false},
    {SDL_SCANCODE_F1, 0x70, 0x3B, false},
    {SDL_SCANCODE_F2, 0x71, 0x3C, false},
    {SDL_SCANCODE_F3, 0x72, 0x3D, false},
    {SDL_SCANCODE_F4, 0x73, 0x3E, false},
    {SDL_SCANCODE_F5, 0x74, 0x3F, false},
    {SDL_SCANCODE_F6, 0x75, 0x40, false},
    {SDL_SCANCODE_F7, 0x76, 0x41, false},
    {SDL_SCANCODE_F8, 0x77, 0x42, false},
    {SDL_SCANCODE_F9, 0x78, 0x43, false},
    {SDL_SCANCODE_F10, 0x79, 0x44, false},
    {SDL_SCANCODE_F11, 0x7A, 0x57, false},
    {SDL_SCANCODE_F12, 0x7B, 0x58, false},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C, 0x37, true},
    {SDL_SCANCODE_SCROLLLOCK, 0x91, 0x46, false},
    {SDL_SCANCODE_PAUSE, 0x13, 0x45, false},
    {SDL_SCANCODE_INSERT, 0x2D, 0x52, true},
    {SDL_SCANCODE_HOME, 0x24, 0x47, true},
    {SDL_SCANCODE_PAGEUP, 0x21, 0x49, true},
    {SDL_SCANCODE_DELETE, 0x2E, 0x53, true},
    {SDL_SCANCODE_END, 0x23, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, 0x22, 0x51, true},
    {SDL_SCANCODE_RIGHT, 0x27, 0x4D, true},
    {SDL_SCANCODE_LEFT, 0x25, 0x4B, true},
    {SDL_SCANCODE_DOWN, 0x28, 0x50, true},
    {SDL_SCANCODE_UP, 0x26, 0x48, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, 0x6D, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, 0x6B, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, 0x0D, 0x1C, true},
    {SDL_SCANCODE_APPLICATION, 0x5D, 0x5D, true},
    {SDL_SCANCODE_LCTRL, 0x11, 0x1D, false},
    {SDL_SCANCODE_LSHIFT, 0x10, 0x2A, false},
    {SDL_SCANCODE_LALT, 0x12, 0x38, false},
    {SDL_SCANCODE_LGUI, 0x5B, 0x5B, true},
    {SDL_SCANCODE_RCTRL, 0x11, 0x1D, true},
    {SDL_SCANCODE_RSHIFT, 0x10, 0x36, false},
    {SDL_SCANCODE_RALT, 0x12, 0x38, true},
    {SDL_SCANCODE_RGUI, 0x5C, 0x5C, true},
};

// Keypad 1-9, 0 and the point: scan code, digit key, and the key it is while Num Lock is off.
struct SKeypadKey
{
    // Must not also appear in the general table, because the keypad is searched first and would
    // hide the other row.
    SDL_Scancode sdl;
    uint8_t scanCode;
    uint8_t numberKey;
    // With Num Lock off, keypad 0 gives 0x2D with scan code 0x52, the same pair as the Insert key;
    // only Insert is marked extended.
    uint8_t navigationKey;
};

const SKeypadKey s_keypad[] = {
    {SDL_SCANCODE_KP_1, 0x4F, 0x61, 0x23},      {SDL_SCANCODE_KP_2, 0x50, 0x62, 0x28},
    {SDL_SCANCODE_KP_3, 0x51, 0x63, 0x22},      {SDL_SCANCODE_KP_4, 0x4B, 0x64, 0x25},
    {SDL_SCANCODE_KP_5, 0x4C, 0x65, 0x0C},      {SDL_SCANCODE_KP_6, 0x4D, 0x66, 0x27},
    {SDL_SCANCODE_KP_7, 0x47, 0x67, 0x24},      {SDL_SCANCODE_KP_8, 0x48, 0x68, 0x26},
    {SDL_SCANCODE_KP_9, 0x49, 0x69, 0x21},      {SDL_SCANCODE_KP_0, 0x52, 0x60, 0x2D},
    {SDL_SCANCODE_KP_PERIOD, 0x53, 0x6E, 0x2E},
};

// Set-1 scan codes of the letters A to Z, in alphabetical order.
const uint8_t s_letterScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                   0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                   0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
} // namespace

bool PlatLookUpKey(int32_t sdlScancode, int32_t sdlKeycode, bool numLock, CPlatKeyCode* out)
{
    // A null result pointer is refused before anything is written. Past this check the result is
    // reset, so an unknown key leaves zeros and the letter, digit and keypad branches can leave
    // the extended flag untouched.
    if (!out)
        return false;
    *out = CPlatKeyCode();
    const auto scancode = SDL_Scancode(sdlScancode);
    // Relies on SDL numbering A to Z consecutively, which also makes the difference a valid index
    // into the 26 scan codes.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    {
        // The scan code follows the key's place and the virtual key follows the layout. On a
        // French keyboard the key in the US Q place arrives with key code a, giving scan code 0x10
        // and virtual key 'A'. A key code outside a to z, as from a Cyrillic layout, falls back to
        // the US letter of that place.
        out->scanCode = s_letterScans[scancode - SDL_SCANCODE_A];
        // The letter printed on the key, whatever its place.
        out->virtualKey = sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z
                              ? uint32_t('A' + (sdlKeycode - SDLK_a))
                              : uint32_t('A' + (scancode - SDL_SCANCODE_A));
        return true;
    }
    // SDL places 0 after 9, so this range runs from 1 up to 0 and covers ten keys.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
    {
        const uint32_t index = uint32_t(scancode - SDL_SCANCODE_1); // 1..9 then 0
        out->scanCode = 0x02 + index;
        // Key 5 has index 4, giving scan code 0x06 and '5'. Key 0 has index 9 and scan code 0x0B,
        // but '1' + 9 would be ':', hence its own case.
        out->virtualKey = index == 9 ? '0' : '1' + index;
        return true;
    }
    for (const SKeypadKey& key : s_keypad)
        if (key.sdl == scancode)
        {
            out->scanCode = key.scanCode;
            out->virtualKey = numLock ? key.numberKey : key.navigationKey;
            return true;
        }
    // The first matching row wins, so a second row for the same SDL key would never be reached.
    for (const SKey& key : s_keys)
        if (key.sdl == scancode)
        {
            out->virtualKey = key.virtualKey;
            out->scanCode = key.scanCode;
            out->extended = key.extended;
            return true;
        }
    return false;
}
