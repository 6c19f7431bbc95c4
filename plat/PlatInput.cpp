/*
 * Translates SDL events into Windows-style messages and can also push made-up SDL events for
 * scripted input. PlatPumpEvents drains SDL's queue through Translate, which hands each event to
 * the function for its kind, and the resulting messages go to the message queue. The injecting
 * functions only push onto SDL's queue, so their events take effect at a later pump, in order with
 * real ones. The held modifiers, held buttons and last key lParam are shared between the
 * translating functions, so a text or mouse message depends on the key and button events
 * translated before it.
 */
#include "plat/PlatInput.h"

#include "plat/PlatAnsiText.h"
#include "plat/PlatKeyTable.h"
#include "plat/PlatMessageQueue.h"
#include "plat/PlatMessages.h"
#include "plat/PlatPresenter.h"
#include "plat/PlatWindow.h"

#include <SDL.h>

#include <cstring>

namespace
{
// Held modifiers and buttons as the last events told them; pushed events do not move SDL's own
// keyboard state, so the translation keeps its own.
uint32_t s_modifiers = 0;
// The held buttons as MK_ bits, ready to go into the wParam of a mouse message.
uintptr_t s_buttons = 0;
// The lParam of the latest key press, which the character messages that follow it repeat. The
// starting 1 is a repeat count of one with no scan code.
intptr_t s_lastKeyParam = 1;

// An id that matches no window falls back to the first window; the result is null only when there
// is none, which callers must check.
PlatWindowHandle Target(uint32_t windowId)
{
    PlatWindowHandle window = PlatWindowFromId(windowId);
    return window ? window : PlatFirstWindow();
}

CPlatMessage Message(PlatWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    CPlatMessage m;
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    // The modifiers are copied at this moment, so a caller that changes s_modifiers must do it
    // before building its message.
    m.modifiers = s_modifiers;
    return m;
}

// The right Alt key is AltGr on many layouts, which Windows reports as Ctrl with Alt: the
// characters it makes are typed, not system characters.
uint32_t ModifiersOf(uint16_t mod)
{
    uint32_t modifiers = ((mod & KMOD_SHIFT) ? PLAT_MOD_SHIFT : 0) |
                         ((mod & KMOD_CTRL) ? PLAT_MOD_CTRL : 0) |
                         ((mod & KMOD_LALT) ? PLAT_MOD_ALT : 0);
    if (mod & KMOD_RALT)
        modifiers |= PLAT_MOD_CTRL | PLAT_MOD_ALT;
    return modifiers;
}

uintptr_t MouseKeys()
{
    return s_buttons | ((s_modifiers & PLAT_MOD_SHIFT) ? MK_SHIFT : 0) |
           ((s_modifiers & PLAT_MOD_CTRL) ? MK_CONTROL : 0);
}

void TranslateKey(const SDL_KeyboardEvent& key)
{
    PlatWindowHandle window = Target(key.windowID);
    CPlatKeyCode code;
    if (!window ||
        !PlatLookUpKey(key.keysym.scancode, key.keysym.sym, key.keysym.mod & KMOD_NUM, &code))
        return;
    const bool down = key.type == SDL_KEYDOWN;
    const bool isAlt = key.keysym.scancode == SDL_SCANCODE_LALT;
    // Each key event replaces the held modifiers as a whole with what its own mod field says.
    uint32_t modifiers = ModifiersOf(key.keysym.mod);
    // Left Alt's own event sets or clears the Alt bit by its direction, whatever the mod field
    // says, so the press already counts as Alt held and the release no longer does.
    if (isAlt)
        modifiers = down ? (modifiers | PLAT_MOD_ALT) : (modifiers & ~PLAT_MOD_ALT);
    s_modifiers = modifiers;
    const bool alt = modifiers & PLAT_MOD_ALT;
    const bool ctrl = modifiers & PLAT_MOD_CTRL;
    // Alt makes a system key, unless Ctrl is held with it (AltGr); F10 always is one.
    const bool system = (!ctrl && (alt || isAlt)) || code.virtualKey == VK_F10;
    // The low word is the repeat count, always 1 here, and the scan code starts at bit 16: the A
    // key, set-1 code 0x1E, gives 0x001E0001 before the flags are added.
    intptr_t lParam = 1 | intptr_t(code.scanCode) << 16;
    if (code.extended)
        lParam |= PLAT_KEY_EXTENDED;
    if (alt)
        lParam |= PLAT_KEY_ALT_HELD;
    if (down && key.repeat)
        lParam |= PLAT_KEY_WAS_DOWN;
    // A key being released was down before, so both bits go together.
    if (!down)
        lParam |= PLAT_KEY_WAS_DOWN | PLAT_KEY_RELEASED;
    const uint32_t message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // Only presses are kept: a character belongs to the press that made it, and a release of
    // another key in between must not change its lParam.
    if (down)
        s_lastKeyParam = lParam;
    PlatQueueInputMessage(Message(window, message, code.virtualKey, lParam));
}

void TranslateText(const SDL_TextInputEvent& text)
{
    PlatWindowHandle window = Target(text.windowID);
    if (!window)
        return;
    // The same rule as for keys: Alt without Ctrl makes system characters, while AltGr, held as
    // both, types ordinary ones.
    const bool system = (s_modifiers & PLAT_MOD_ALT) && !(s_modifiers & PLAT_MOD_CTRL);
    // One message goes out per converted byte. The cast to uint8_t keeps characters above 127
    // positive where char is signed: é, 0xE9, arrives as 233 and not as a huge sign-extended
    // wParam.
    for (char c : PlatUtf8ToAnsi(text.text))
        PlatQueueInputMessage(
            Message(window, system ? WM_SYSCHAR : WM_CHAR, uint8_t(c), s_lastKeyParam));
}

void TranslateMotion(const SDL_MouseMotionEvent& motion)
{
    PlatWindowHandle window = Target(motion.windowID);
    if (!window)
        return;
    PlatNoteCursor(window, motion.x, motion.y);
    PlatQueueInputMessage(
        Message(window, WM_MOUSEMOVE, MouseKeys(), PlatPackPoint(motion.x, motion.y)));
}

void TranslateButton(const SDL_MouseButtonEvent& button)
{
    PlatWindowHandle window = Target(button.windowID);
    if (!window)
        return;
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    uint32_t message;
    uintptr_t mask;
    switch (button.button)
    {
    case SDL_BUTTON_LEFT:
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        mask = MK_LBUTTON;
        break;
    case SDL_BUTTON_MIDDLE:
        message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        mask = MK_MBUTTON;
        break;
    case SDL_BUTTON_RIGHT:
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        mask = MK_RBUTTON;
        break;
    // Other buttons leave here before s_buttons or the noted cursor is touched.
    default:
        return;
    }
    // Updated before MouseKeys is called, so a press message includes its own button and a release
    // message no longer does.
    s_buttons = down ? (s_buttons | mask) : (s_buttons & ~mask);
    PlatNoteCursor(window, button.x, button.y);
    PlatQueueInputMessage(Message(window, message, MouseKeys(), PlatPackPoint(button.x, button.y)));
}

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    PlatWindowHandle window = Target(event.windowID);
    if (!window)
        return;
    switch (event.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        PlatQueueInputMessage(Message(window, WM_CLOSE, 0, 0));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The application is told before the window when the focus arrives, and after it when the
        // focus leaves.
        PlatQueueSentMessage(Message(window, WM_ACTIVATEAPP, 1, 0));
        PlatQueueSentMessage(Message(window, WM_NCACTIVATE, 1, 0));
        PlatQueueSentMessage(Message(window, WM_ACTIVATE, WA_ACTIVE, 0));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Keys held when the focus left will never be seen released.
        s_modifiers = 0;
        s_buttons = 0;
        PlatQueueSentMessage(Message(window, WM_NCACTIVATE, 0, 0));
        PlatQueueSentMessage(Message(window, WM_ACTIVATE, WA_INACTIVE, 0));
        PlatQueueSentMessage(Message(window, WM_ACTIVATEAPP, 0, 0));
        break;
    case SDL_WINDOWEVENT_MOVED:
    {
        // The position sent is the client area's corner as the window object gives it, not the
        // numbers in the event.
        const CPlatRect client = window->GetClientRect();
        PlatQueueSentMessage(Message(window, WM_MOVE, 0, PlatPackPoint(client.left, client.top)));
        break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
        if (CPlatPresenter* presenter = window->GetPresenter())
            presenter->Refresh();
        PlatRequestPaint(window);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The window system made the window's picture anew.
        if (CPlatPresenter* presenter = window->GetPresenter())
            presenter->Refresh();
        break;
    default:
        break;
    }
}

void Translate(const SDL_Event& event)
{
    switch (event.type)
    {
    // A quit request names no window, so it becomes a WM_CLOSE to the first one and is dropped
    // when there is none.
    case SDL_QUIT:
        if (PlatWindowHandle window = PlatFirstWindow())
            PlatQueueInputMessage(Message(window, WM_CLOSE, 0, 0));
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text);
        break;
    case SDL_MOUSEMOTION:
        TranslateMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button);
        break;
    default:
        break;
    }
}

bool Push(SDL_Event& event)
{
    // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on an error; only the first counts as success.
    return SDL_PushEvent(&event) == 1;
}

uint32_t FirstWindowId()
{
    PlatWindowHandle window = PlatFirstWindow();
    // SDL never gives a window the id 0, so 0 can stand for no window.
    return window ? window->GetWindowId() : 0;
}

uint16_t SdlModifiers(uint32_t modifiers)
{
    // Only left-hand keys are named, so that Alt comes back from ModifiersOf as plain Alt;
    // KMOD_RALT would come back as Ctrl with Alt.
    return uint16_t(((modifiers & PLAT_MOD_SHIFT) ? KMOD_LSHIFT : 0) |
                    ((modifiers & PLAT_MOD_CTRL) ? KMOD_LCTRL : 0) |
                    ((modifiers & PLAT_MOD_ALT) ? KMOD_LALT : 0));
}

// Buttons held by injected events, as SDL's mask. It changes at the injection, while s_buttons
// changes only when the event is translated.
uint32_t s_injectedButtons = 0;

bool PushWindowEvent(uint8_t kind)
{
    const uint32_t id = FirstWindowId();
    if (!id)
        return false;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = id;
    event.window.event = kind;
    return Push(event);
}
} // namespace

void PlatForgetHeldInput()
{
    s_modifiers = 0;
    s_buttons = 0;
    s_lastKeyParam = 1;
    s_injectedButtons = 0;
}

void PlatPumpEvents()
{
    // Without a window the events stay in SDL's queue, since there is no one to address them to.
    if (!PlatFirstWindow())
        return;
    SDL_PumpEvents();
    SDL_Event event;
    // SDL_PeepEvents does not gather new events itself, so the loop empties what SDL_PumpEvents
    // collected. Kinds that Translate does not know are removed as well.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        Translate(event);
}

bool PlatInjectKey(const char* keyName, bool down, uint32_t modifiers, bool repeat)
{
    const uint32_t id = FirstWindowId();
    const SDL_Scancode scancode = SDL_GetScancodeFromName(keyName ? keyName : "");
    if (!id || scancode == SDL_SCANCODE_UNKNOWN)
        return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = id;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = SdlModifiers(modifiers);
    return Push(event);
}

bool PlatInjectText(const char* utf8)
{
    const uint32_t id = FirstWindowId();
    // The event holds its text in a fixed array, so the bytes and the closing zero must fit;
    // longer text is refused whole, not cut.
    if (!id || !utf8 || std::strlen(utf8) >= SDL_TEXTINPUTEVENT_TEXT_SIZE)
        return false;
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = id;
    std::strcpy(event.text.text, utf8);
    return Push(event);
}

bool PlatInjectMouseMove(int32_t x, int32_t y)
{
    const uint32_t id = FirstWindowId();
    if (!id)
        return false;
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = id;
    event.motion.state = s_injectedButtons;
    event.motion.x = x;
    event.motion.y = y;
    return Push(event);
}

bool PlatInjectMouseButton(uint32_t button, bool down, int32_t x, int32_t y)
{
    const uint32_t id = FirstWindowId();
    if (!id || button < 1 || button > 3)
        return false;
    // SDL_BUTTON(n) is bit n - 1: left and right held together make 1 | 4 = 5, and releasing left
    // leaves 4.
    s_injectedButtons =
        down ? (s_injectedButtons | SDL_BUTTON(button)) : (s_injectedButtons & ~SDL_BUTTON(button));
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = id;
    event.button.button = uint8_t(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return Push(event);
}

bool PlatInjectFocus(bool gained)
{
    return PushWindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

bool PlatInjectClose()
{
    return PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
}

bool PlatInjectExpose()
{
    return PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
}

void PlatPictureToWindowPoint(int32_t* x, int32_t* y)
{
    SDL_Window* window = SDL_GetWindowFromID(FirstWindowId());
    SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
    if (!renderer)
        return;
    int windowX = 0, windowY = 0;
    // The added half aims at the middle of the picture's pixel. At twice the size, x = 10 covers
    // window columns 20 and 21, and 10.5 * 2 = 21 falls inside them.
    SDL_RenderLogicalToWindow(renderer, float(*x) + 0.5f, float(*y) + 0.5f, &windowX, &windowY);
    *x = windowX;
    *y = windowY;
}
