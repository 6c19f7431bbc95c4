#pragma once

#include <cstdint>

// What the draw stack, the hit tests and the attributes ask about a menu picture: where its
// own position puts it, its size and its transparent pixels. The graphics manager answers by
// default; tests answer with rectangles of their own, so the geometry is tested without pixels.
// Every answer for a picture that is not there is 0 (and transparent).
class IGuiSysPictures
{
public:
    virtual ~IGuiSysPictures() = default;

    virtual int16_t GetX(int32_t graphic, int32_t area) = 0;
    virtual int16_t GetY(int32_t graphic, int32_t area) = 0;
    virtual int16_t GetWidth(int32_t graphic, int32_t area) = 0;
    virtual int16_t GetHeight(int32_t graphic, int32_t area) = 0;
    // x and y relative to the picture's top-left corner.
    virtual bool IsTransparent(int32_t graphic, int32_t x, int32_t y, int32_t area) = 0;
    virtual void SetX(int32_t graphic, int32_t area, int16_t x) = 0;
    virtual void SetY(int32_t graphic, int32_t area, int16_t y) = 0;
};

// The graphics manager's pictures.
IGuiSysPictures* GuiSysManagerPictures();
// The pictures the menu system asks: the context's, else the graphics manager's.
IGuiSysPictures* GuiSysPictures();
