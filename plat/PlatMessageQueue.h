#pragma once

#include "plat/PlatMessages.h"

#include <cstdint>

// The message queue of the user-interface thread, with the rules of a Windows queue: any thread
// may post; a peek first hands sent messages to their window procedures, then returns the oldest
// posted message in range, then the oldest input message in range, and a paint request last;
// consecutive mouse moves are merged into one.

constexpr uint32_t PM_NOREMOVE = 0x0000;
constexpr uint32_t PM_REMOVE = 0x0001;

// Any thread. False when the window does not exist.
bool PlatPostMessage(PlatWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// On the user-interface thread the window procedure runs at once; another thread waits until
// the user-interface thread's next peek has run it (0 when the window goes away first).
intptr_t PlatSendMessage(PlatWindowHandle window, uint32_t message, uintptr_t wParam,
                         intptr_t lParam);

// window null: messages of any window. first = last = 0: any message. Events of the window
// system are taken in first.
bool PlatPeekMessage(CPlatMessage* out, PlatWindowHandle window, uint32_t first, uint32_t last,
                     uint32_t remove);

// A key-down that stands for a control character (Backspace, Tab, Enter, Escape, Ctrl with a
// letter) puts that character message in front of the queue. True when it did.
bool PlatTranslateMessage(const CPlatMessage* message);

// Hands the message to its window's procedure; a message without a window is not dispatched.
intptr_t PlatDispatchMessage(const CPlatMessage* message);

intptr_t PlatDefWindowProc(PlatWindowHandle window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam);

// Waits until a message is posted or the time has passed.
void PlatWaitMessage(uint32_t timeoutMs);

// For the event translation: input messages (mouse moves merged with a move just before them),
// messages the window system sends, and a paint request.
void PlatQueueInputMessage(const CPlatMessage& message);
void PlatQueueSentMessage(const CPlatMessage& message);
void PlatRequestPaint(PlatWindowHandle window);

// Drops every message for the window, which is going away.
void PlatDiscardWindowMessages(PlatWindowHandle window);

// Where a peek takes the window system's events from (the event translation installs itself).
void PlatSetEventPump(void (*pump)());

// The calling thread becomes the user-interface thread: the window layer calls it when it makes
// a window, and the first peek does when nothing has.
void PlatClaimMessageQueue();
