#pragma once

#include <cstdint>

class CScreenHarness;

// What the gallery's network screens show, on a scripted networking library so that every
// machine draws them alike: its connection types, the sessions a search finds, the lobby's
// seats and chat.
void PrepareTcpIpOnly(CScreenHarness& harness);
void PrepareIpxAndModem(CScreenHarness& harness);
void PrepareSessions(CScreenHarness& harness);
// The host's lobby of a scripted session that a second machine has joined.
void PrepareLobbySeats(CScreenHarness& harness);
void PrepareIpxSessions(CScreenHarness& harness);
// Two modems, and for the dial screen three remembered numbers.
void PrepareModems(CScreenHarness& harness);
void PrepareModemsAndNumbers(CScreenHarness& harness);
// The answer screen's list of modems open.
void OpenModemList(CScreenHarness& harness);
// The dial screen with a number typed and the remembered numbers open.
void OpenRememberedNumbers(CScreenHarness& harness);
// The game screen's chat panel opened over a game, with lines in its history and one typed.
void OpenChatPanel(CScreenHarness& harness);
// The chat panel with its list of quick chats open, so that every quick chat's label is seen.
void OpenQuickChats(CScreenHarness& harness);
// Frames until the join list shows what its worker found (bounded); nothing for other screens.
void SettleNetworkShot(CScreenHarness& harness, int32_t state);
// The screens go back to the program's own library.
void EndNetworkShot();
