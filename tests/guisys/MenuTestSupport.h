#pragma once

// Menus built in memory for the menu system's tests, and pictures that are only rectangles
// (with an optional round shape), so the geometry is tested without pixels.

#include "guisys/GuiSysMenuRecords.h"
#include "guisys/GuiSysPictures.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class CFakePictures : public IGuiSysPictures
{
public:
    struct SPicture
    {
        int16_t x = 0;
        int16_t y = 0;
        int16_t width = 0;
        int16_t height = 0;
        // Round pictures are transparent outside the circle they hold.
        bool round = false;
    };

    void Add(int32_t graphic, int32_t area, SPicture picture)
    {
        m_pictures[{graphic, area}] = picture;
    }

    int16_t GetX(int32_t graphic, int32_t area) override { return Find(graphic, area).x; }
    int16_t GetY(int32_t graphic, int32_t area) override { return Find(graphic, area).y; }
    int16_t GetWidth(int32_t graphic, int32_t area) override { return Find(graphic, area).width; }
    int16_t GetHeight(int32_t graphic, int32_t area) override { return Find(graphic, area).height; }
    bool IsTransparent(int32_t graphic, int32_t x, int32_t y, int32_t area) override;
    void SetX(int32_t graphic, int32_t area, int16_t x) override;
    void SetY(int32_t graphic, int32_t area, int16_t y) override;

private:
    SPicture Find(int32_t graphic, int32_t area) const;

    std::map<std::pair<int32_t, int32_t>, SPicture> m_pictures;
};

// Rebuilds the menu system's context with the fake pictures and fills its menu table.
class CMenuBuilder
{
public:
    CMenuBuilder();
    ~CMenuBuilder();
    CMenuBuilder(const CMenuBuilder&) = delete;
    CMenuBuilder& operator=(const CMenuBuilder&) = delete;

    SMenuHeader* AddMenu(int16_t menuId, int16_t kind, int16_t graphic, uint8_t level = 0,
                         uint8_t visible = 1);
    // An enabled item of the last menu.
    SMenuItem* AddItem(int16_t itemId, int16_t type, int16_t graphic, int16_t graphic2 = 0);
    // Marks the menus loaded and builds the draw stack.
    void Build();

    CFakePictures m_pictures;

private:
    int16_t m_lastMenu = -1;
};

// Writes text to a file.
void WriteText(const std::string& path, const std::string& text);
