#pragma once

#include "screens/MenuScreenState.h"

#include <cstdint>
#include <string>

class CNetworkEngine;
class ICoreNetPort;

// What the network setup screens share: the one menu file "NetworkSetup.mnu", loaded only when
// another file is shown, so that moving between these screens keeps its texts and rows; each
// screen shows its own menus and hides them again on leaving. Menu 1 is the shared title.
class CNetworkSetupState : public CMenuScreenState
{
public:
    explicit CNetworkSetupState(int32_t id) : CMenuScreenState(id, "NetworkSetup.mnu") {}

protected:
    void ShowSetupMenuFile();
    // The title picture n (and its words) of menu 1.
    static void ShowTitle(int16_t picture);
};

// The running program's network engine; null without one.
CNetworkEngine* ScreenNetworkEngine();
// The networking library the screens ask for connection types and sessions: the program's own
// unless a test gave another.
ICoreNetPort& ScreenCoreNet();
void SetScreenCoreNet(ICoreNetPort* port);

// This machine's TCP/IP address as the library reported it once; empty until then.
std::string& LocalAddressText();

// Pushes a screen with its one parameter.
void PushScreen(CCoreStateMachine* machine, int32_t state, int32_t parameter);

// The generic popup of the setup screens with one button and a text.
void ShowSetupPopup(int16_t button, const char* text);

// True when that text item has the keyboard now.
bool TextEditHasFocus(uint16_t menuId, uint16_t itemId);
// Gives the text box the keyboard (unless it has it) for at most length printable characters.
void FocusTextBox(uint16_t menuId, uint16_t itemId, int16_t length);

// UTF-16 text of a fixed field as 8-bit characters, at most limit of them (stops at a zero).
std::string NarrowText(const char16_t* text, size_t units, size_t limit);
