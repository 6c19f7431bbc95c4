#pragma once

// The rack as the cursor reaches it: where a carried tile goes back when the cursor is hidden
// or shown. The cursor depends on this alone, so the rack may hand tiles to the cursor.

class ITileRack
{
public:
    // False when the rack is full.
    virtual bool AddTile(char letter) = 0;

protected:
    ~ITileRack() = default;
};
