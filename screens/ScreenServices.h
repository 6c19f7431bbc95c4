#pragma once

#include <cstdint>

class CAbstractOrvexEventHandler;
class CCoreApplication;
class CLexavant2_Application;
class COrvexGameEventHandler;
struct CPlaySurface;

// What every screen uses of the running application: the application object, this frame's
// input and the sound events.

// The running game application, or null (a tool's own application, or none).
CLexavant2_Application* ScreenApplication();
// The engine's application shell that runs the screens, or null.
CCoreApplication* ScreenCoreApplication();
// The running application's play surface, normal-game handler, and the handler that takes the
// requests now (the training handler while one is made, else the normal one); null without an
// application.
CPlaySurface* ScreenPlaySurface();
COrvexGameEventHandler* ScreenGameHandler();
CAbstractOrvexEventHandler* ScreenActiveHandler();

// This frame's mouse and keyboard, as the engine left them for the frame.
bool LeftButtonReleased();
bool RightButtonReleased();
bool MiddleButtonReleased();
// The scan code of the last key that went down this frame, 0 when none.
uint8_t KeyWentDown();
// Escape went down this frame: what leaves a screen that offers only a way back.
bool EscapeWentDown();
// The character typed this frame (13 for Enter), 0 when none.
uint8_t CharacterTyped();

// The text of the quit question: in a running network game it says that the game runs on
// without this machine's player.
uint32_t QuitQuestionText();

// Plays one of the game's named sound events; nothing before the sound objects exist.
void PlayScreenSound(const char* name);

// The shown item's rectangle on the screen, from its placement (where it is hit, moved with its
// override) or else its picture; false when the menu or item is not loaded.
bool ScreenItemRect(int16_t menuId, int16_t itemId, int32_t* x, int32_t* y, int32_t* width,
                    int32_t* height);
