#pragma once

// The board as the handlers and the background reach it: laying a chosen play from the rack,
// drawing it again over a repainted background, and its animations. The handlers and the background
// depend on this alone, so the board may depend on them.

struct UIPlayRecord;

class IPlayBoard
{
public:
    // Every cell drawn again over what lies beneath.
    virtual void Redraw() = 0;
    // The tiles laid this turn go back to the rack.
    virtual void ReturnNewTilesToRack() = 0;
    // The record's new tiles are taken from the rack onto their cells.
    virtual void PlacePlayFromRack(const UIPlayRecord* record) = 0;
    // The effects of plays and challenges on the board (the player's display option).
    virtual bool GetBoardAnimations() const = 0;
    virtual void SetBoardAnimations(bool on) = 0;
    // Holds the effects back, or lets them run again as the option says, without changing it.
    virtual void PauseBoardAnimations(bool paused) = 0;

protected:
    ~IPlayBoard() = default;
};
