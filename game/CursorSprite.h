#pragma once

// The mouse pointer as the handlers reach it: hidden (it shows the busy picture) while a long
// search runs, and shown again after. Either gives a carried tile back to the rack first.

class ICursorSprite
{
public:
    virtual void Hide() = 0;
    virtual void Show() = 0;

protected:
    ~ICursorSprite() = default;
};
