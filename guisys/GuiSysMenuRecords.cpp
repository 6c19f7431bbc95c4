/*
 * Sorts item type numbers into the groups that share a behaviour, and completes a new menu item by
 * giving both its pictures and its overlay slots the menu's area.
 */
#include "guisys/GuiSysMenuRecords.h"

SMenuItem::SMenuItem(int16_t area) : m_graphicArea(area), m_graphic2Area(area)
{
    for (int32_t i = 0; i < GUISYS_OVERLAYS; ++i)
    {
        m_overlayGraphic[i] = -1;
        m_overlayArea[i] = area;
    }
}

bool IsAnimatedType(int16_t type)
{
    return type == 31 || type == 35 || (type >= 220 && type <= 228) || (type >= 240 && type <= 261);
}

bool IsListBoxCell(int16_t type)
{
    return type == 300 || type == 305;
}

bool IsButtonType(int16_t type)
{
    return type == 3 || type == 50 || type == 55 || type == 80 || type == 400 || type == 405;
}

bool IsIndicatorType(int16_t type)
{
    // These four are animated types too, so an item can belong to both groups.
    return type >= 225 && type <= 228;
}

bool IsListLineType(int16_t type)
{
    return type == 40 || type == 41 || type == 205;
}
