#pragma once

// The on-screen rack of the player whose tiles are shown: nine slots in a strip below the
// board, each empty or holding one tile ('a'..'z', '{' a blank). Tiles are picked up with the
// left button (into the cursor), rearranged by dragging with the right button, shuffled or
// sorted with a short animation, and marked for an exchange.

#include "game/TileRack.h"

#include <cstdint>
#include <random>
#include <string>

class IGameInterface;
struct CPlaySurface;

constexpr int32_t kRackSlots = 9;

// The orders of the rack's sort; empty slots come first in each.
enum ERackSortOrder : int32_t
{
    RACK_SORT_ALPHABETICAL,         // a to z, the blank after z
    RACK_SORT_REVERSE_ALPHABETICAL, // z to a, the blank before z
    RACK_SORT_LOW_VALUE_FIRST,      // the blank first
    RACK_SORT_HIGH_VALUE_FIRST,     // the blank last
    RACK_SORT_VOWELS_FIRST,         // a e i o u y, the blank, then the consonants a to z
    RACK_SORT_VOWELS_LAST           // the same order backwards
};

class CRack final : public ITileRack
{
public:
    enum EState : int32_t
    {
        RACK_IDLE = 0,
        RACK_ANIMATING = 3,
        RACK_DRAGGING = 5
    };

    // With layer -1 the rack makes its own layer (and destroys it).
    CRack(const CPlaySurface* surface, int32_t layer);
    ~CRack();
    CRack(const CRack&) = delete;
    CRack& operator=(const CRack&) = delete;

    void Update();
    bool AddTile(char letter) override;
    bool RemoveTile(char letter);
    bool Contains(char letter) const;
    int32_t CountTiles() const;
    // The tiles centred on the rack; the same tiles as shown keep the player's arrangement.
    void SetTiles(const char* text);
    void SetTilesFromLeft(const char* text);
    void Clear();
    void RedrawAll();
    void SetSortMode(int32_t mode) { m_sortMode = mode; }
    void SetRaised(bool raised);
    void SetHidden(bool hidden);
    void BeginExchange();
    void CommitExchange();
    void CancelExchange();
    void Shuffle();
    void Sort();
    void ClickSlot(int32_t slot);
    void EndShuffle();
    void DrawSlot(int32_t slot);

    // The slot under a screen point, -1 none.
    int32_t SlotAt(int32_t x, int32_t y) const;
    char GetSlot(int32_t slot) const { return m_letters[slot]; }
    // The nine slots as text, '.' for an empty one.
    std::string SlotText() const;
    EState GetState() const { return m_state; }
    int32_t GetTarget(int32_t slot) const { return m_targets[slot]; }
    const char* GetExchangeLetters() const { return m_exchangeLetters; }
    // The tile a slot gave to the running exchange, drawn marked in the emptied slot; 0 none.
    char GetExchangeSlot(int32_t slot) const { return m_exchangeSlots[slot]; }
    bool IsExchangeMode() const { return m_exchangeMode != 0; }
    bool IsRaised() const { return m_raised != 0; }
    bool IsHidden() const { return m_hidden != 0; }
    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    bool IsEnabled() const { return m_enabled != 0; }
    int32_t GetLayer() const { return m_layer; }
    void Seed(uint32_t seed) { m_random.seed(seed); }
    // The drag record's tile positions, for the tests of the drag.
    int32_t GetDragCount() const { return m_dragCount; }
    int32_t GetDragX(int32_t index) const { return m_dragX[index]; }
    // The slot x a tile is drawn at during an animation of the given elapsed time.
    int32_t AnimatedX(int32_t slot, int32_t elapsed) const;

private:
    bool MayReact() const;
    void StartDrag(int32_t grabbedSlot, int32_t mouseX);
    void Drag(int32_t mouseX, bool released);
    void Animate();
    void FinishAnimation();
    void EraseLayer();
    // Every slot empty, none holding a tile chosen for an exchange.
    void EmptySlots();
    // The slots hold exactly these tiles, in any order and places, none chosen for an exchange.
    bool HoldsExactly(const char* text) const;
    void EndExchange();
    void StartAnimation();
    int32_t RandomSlot();
    IGameInterface* Interface() const;

    const CPlaySurface* m_surface;
    EState m_state = RACK_IDLE;
    uint8_t m_raised = 0;
    uint8_t m_hidden = 0;
    char m_letters[kRackSlots] = {};
    uint8_t m_exchangeMode = 0;
    char m_exchangeLetters[kRackSlots + 1] = {};
    // The tile each slot gave to the exchange: it stays drawn there, marked, so the player sees
    // what goes back until the exchange is made or cancelled.
    char m_exchangeSlots[kRackSlots] = {};
    uint8_t m_enabled = 1;
    int32_t m_sortMode = RACK_SORT_LOW_VALUE_FIRST;
    int32_t m_targets[kRackSlots] = {};
    char m_newLetters[kRackSlots] = {};
    int32_t m_elapsed = 0;
    uint32_t m_startTime = 0;
    int32_t m_layer = -1;
    uint8_t m_ownsLayer = 0;
    std::minstd_rand m_random;
    // The drag record.
    char m_dragLetters[kRackSlots] = {};
    int32_t m_dragCount = 0;
    int32_t m_dragGrabbed = 0;
    int32_t m_dragPreviousX = 0;
    int32_t m_dragX[kRackSlots] = {};
    int32_t m_dragMin[kRackSlots] = {};
    int32_t m_dragMax[kRackSlots] = {};
};

// The order of the rack's sorts: true when a must come before b (empty slots first).
bool RackSortsBefore(int32_t mode, char a, char b);
