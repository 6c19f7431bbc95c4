#pragma once

#include <cstdint>

// Turns the window system's events into the window messages of a PC: keys with their virtual
// keys and set-1 scan codes (Alt makes them system keys), typed text as Windows-1252
// characters, pointer moves and the three buttons (never double clicks: the engine's window
// class does not ask for them), and focus, move, close and uncover events. The message queue
// calls it at every peek.
void PlatPumpEvents();

// Nothing is held: the window layer calls it when the first window opens.
void PlatForgetHeldInput();

// Scripted input, for tests and demonstrations: each call stands for what a person does and
// takes the same way through the translation. Keys are named as the window system names them
// ("A", "Backspace", "Return", "Escape", "Tab", "F4", "Left Ctrl"); modifiers are the
// PLAT_MOD_ bits; positions are in the first window's client area. False when there is no
// window or the event could not be queued.
bool PlatInjectKey(const char* keyName, bool down, uint32_t modifiers, bool repeat = false);
bool PlatInjectText(const char* utf8);
bool PlatInjectMouseMove(int32_t x, int32_t y);
// button 1 left, 2 middle, 3 right.
bool PlatInjectMouseButton(uint32_t button, bool down, int32_t x, int32_t y);
bool PlatInjectFocus(bool gained);
bool PlatInjectClose();
bool PlatInjectExpose();
// A point of the game's drawn picture as a point of the first window's client area, where the
// picture is scaled into a window of another size; unchanged when there is no such window.
void PlatPictureToWindowPoint(int32_t* x, int32_t* y);
