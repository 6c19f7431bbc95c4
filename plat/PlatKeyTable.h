#pragma once

#include <cstdint>

// A key of the window system as a PC keyboard reports it: the virtual-key code, the set-1 scan
// code and whether the scan code carries the extended prefix.
struct CPlatKeyCode
{
    uint32_t virtualKey = 0;
    uint32_t scanCode = 0;
    bool extended = false;
};

// sdlScancode and sdlKeycode are SDL's values for the key; letters take their virtual key from
// the keyboard layout (the key code), everything else from the key's place (the scan code), as
// on Windows. False for keys a PC keyboard does not have.
bool PlatLookUpKey(int32_t sdlScancode, int32_t sdlKeycode, bool numLock, CPlatKeyCode* out);
