#pragma once

// What the screens' tests ask of a running screen again and again: whether a menu item is shown,
// the frame it shows, an item's text, the game interface, and a best-play round to start from.

#include <cstdint>
#include <string>
#include <vector>

class CGameInterface;
class CScreenHarness;

// Attribute 0 of a menu item (of the menu itself for item 0): whether it is shown.
bool Shown(int16_t menuId, int16_t itemId = 0);

// Attribute 1 of a menu item: the frame it shows, -1 for its own picture.
int16_t ShownFrame(int16_t menuId, int16_t itemId);

// An item's text, read into capacity bytes: a longer text comes back cut.
std::string ItemText(int16_t menuId, int16_t itemId, int32_t capacity = 256);

// The shown items of a menu among firstItem to lastItem, top to bottom by the places they are
// drawn at: their ids and their tops.
struct CShownColumn
{
    std::vector<int16_t> items, tops;
};
CShownColumn ShownColumn(int16_t menuId, int16_t firstItem, int16_t lastItem);

// The game interface of the harness's application.
CGameInterface& Interface(CScreenHarness& harness);

// From the main menu, a best-play round on a fixed deal for a new trainee, run until the
// trainee's move is asked for; false unless the school screen asks for it.
bool StartBestPlayRound(CScreenHarness& harness, uint32_t seed = 1);
// Frames until the training round's referee, on its own thread, asks for the trainee's move.
bool AwaitTraineeMoveRequest(CScreenHarness& harness);
