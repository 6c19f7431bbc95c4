/*
 * Stands in for loaded menu files and pictures: CMenuBuilder writes records straight into the
 * shared context, and CFakePictures answers questions of geometry from a map keyed by graphic and
 * area. A menu must be added before its items, and Build follows both; it may run again after more
 * items are added. The builder deletes none of the records itself but rebuilds the context when it
 * goes.
 */
#include "tests/guisys/MenuTestSupport.h"

#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysDrawStack.h"

#include <fstream>

bool CFakePictures::IsTransparent(int32_t graphic, int32_t x, int32_t y, int32_t area)
{
    // A picture never added has zero width and height, so every point of it is transparent.
    const SPicture picture = Find(graphic, area);
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
        return true;
    if (!picture.round)
        return false;
    // The circle is sized by the width alone. In a 10 by 10 picture (5, 0) is solid, as 25 is not
    // above 25, while the corner (0, 0) gives 50 and is transparent.
    const int32_t radius = picture.width / 2;
    const int32_t dx = x - radius;
    const int32_t dy = y - picture.height / 2;
    return dx * dx + dy * dy > radius * radius;
}

void CFakePictures::SetX(int32_t graphic, int32_t area, int16_t x)
{
    auto found = m_pictures.find({graphic, area});
    if (found != m_pictures.end())
        found->second.x = x;
}

void CFakePictures::SetY(int32_t graphic, int32_t area, int16_t y)
{
    auto found = m_pictures.find({graphic, area});
    if (found != m_pictures.end())
        found->second.y = y;
}

CFakePictures::SPicture CFakePictures::Find(int32_t graphic, int32_t area) const
{
    auto found = m_pictures.find({graphic, area});
    return found == m_pictures.end() ? SPicture() : found->second;
}

CMenuBuilder::CMenuBuilder()
{
    GuiSysRebuildContext();
    GuiSysContext().m_pictures = &m_pictures;
    GuiSysContext().m_screenWidth = 800;
    GuiSysContext().m_screenHeight = 600;
}

CMenuBuilder::~CMenuBuilder()
{
    GuiSysRebuildContext();
}

SMenuHeader* CMenuBuilder::AddMenu(int16_t menuId, int16_t kind, int16_t graphic, uint8_t level,
                                   uint8_t visible)
{
    SGuiSysContext& context = GuiSysContext();
    auto* block = new SMenuBlock;
    block->m_header = new SMenuHeader;
    SMenuHeader* header = block->m_header;
    header->m_menuId = menuId;
    header->m_kind = kind;
    header->m_graphic = graphic;
    header->m_level = level;
    header->m_visible = visible;
    header->m_x = -1;
    header->m_y = -1;
    // The highest place starts at -1, so the first menu takes place 0.
    m_lastMenu = ++context.m_highestMenu;
    context.m_menuTable[m_lastMenu] = block;
    return header;
}

SMenuItem* CMenuBuilder::AddItem(int16_t itemId, int16_t type, int16_t graphic, int16_t graphic2)
{
    SMenuBlock* block = GuiSysContext().m_menuTable[m_lastMenu];
    auto* item = new SMenuItem(block->m_header->m_area);
    item->m_itemId = itemId;
    item->m_type = type;
    item->m_graphic = item->m_baseGraphic = graphic;
    item->m_graphic2 = graphic2;
    item->m_enabled = 1;
    block->m_items[block->m_header->m_itemCount++] = item;
    return item;
}

void CMenuBuilder::Build()
{
    GuiSysContext().m_menusLoaded = 1;
    BuildDrawStack();
}

void WriteText(const std::string& path, const std::string& text)
{
    // Binary mode keeps the line ends as given, and the temporary stream closes the file before
    // the caller reads it.
    std::ofstream(path, std::ios::binary) << text;
}
