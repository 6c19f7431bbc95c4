#pragma once

#include "screens/MenuScreenState.h"

#include <cstdint>
#include <string>

class CNetworkEngine;
struct CoreNetModemData;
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

// The running program's network engine (unless a test gave another); null without one.
CNetworkEngine* ScreenNetworkEngine();
void SetScreenNetworkEngine(CNetworkEngine* engine);
// The networking library the screens ask for connection types and sessions: the program's own
// unless a test gave another.
ICoreNetPort& ScreenCoreNet();
void SetScreenCoreNet(ICoreNetPort* port);

// This machine's TCP/IP address as the library reported it once; empty until then.
std::string& LocalAddressText();

// Pushes the lobby for a machine that hosts the session or one that joined it.
void PushLobby(CCoreStateMachine* machine, bool hosted);
// The join screens' watch on a join under way: once connected the lobby comes; once refused
// the join error shows (once).
void FollowJoin(CCoreStateMachine* machine);

// The generic popup of the setup screens with one button and a text.
void ShowSetupPopup(int16_t button, const char* text);

// True when that text item has the keyboard now.
bool TextEditHasFocus(uint16_t menuId, uint16_t itemId);
// Gives the text box the keyboard (unless it has it) for at most length printable characters.
void FocusTextBox(uint16_t menuId, uint16_t itemId, int16_t length);

// The text colour of a list menu's rows, as its first line gives it.
uint32_t ListRowColour(int16_t menu);
// The rows of a modem list menu: one per modem the library reports, in its order, the text the
// modem's name and row field 8 its connection index. The first modem's index, -1 for none.
int16_t FillModemRows(int16_t menu, int16_t lineCount);
// The modem row shown in a line of the list: its name and index; false when the line shows none.
bool ModemRowOfLine(int16_t menu, int16_t line, std::string* name, int16_t* index);
// The library's connection data of a modem, copied; false when the modem has no entry or data.
bool CopyModemData(int16_t index, CoreNetModemData* data);

// 8-bit text into a fixed UTF-16 field of units (cut to leave its zero), the rest zeroed.
void PutWideText(char16_t* field, size_t units, const char* text);

// UTF-16 text of a fixed field as 8-bit characters, at most limit of them (stops at a zero).
std::string NarrowText(const char16_t* text, size_t units, size_t limit);
