/*
 * Prepares the menu system's global state, loads one menu file into it, prints what the loader
 * built, and takes the state down again. The program folder is overridden before the paths object
 * is initialised, and the screen size is set before the file is loaded and the draw stack built.
 * Most fields are read straight from the loaded blocks, while an item's place and size are asked
 * for through GetMenuAttribute. The hit test also works on the loaded menus, so it has to run
 * before they are unloaded.
 */
#include "tools/menugen/MenuGenDump.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysHitTests.h"
#include "guisys/GuiSysLifeCycle.h"
#include "guisys/GuiSysMenuFile.h"

#include "core/CoreFilePaths.h"

#include <filesystem>

namespace
{

// Starts from 0, so an attribute that the call leaves unwritten prints as 0 and not as garbage;
// the call's own result is not looked at.
int16_t Attribute(int16_t menu, int16_t item, int16_t code)
{
    int16_t value = 0;
    GetMenuAttribute(menu, item, code, &value);
    return value;
}

} // namespace

bool DumpMenuFile(const std::string& path, const int32_t* hitX, const int32_t* hitY,
                  std::ostream& out)
{
    // The file lies in a program folder's "Menu": its pictures beside it, its fonts in "Fonts".
    const std::filesystem::path file = std::filesystem::absolute(path);
    // Two steps up from the file, with the slash put back: /game/Menu/main.mnu gives /game/. The
    // name of the folder in between is not checked.
    const std::string program = file.parent_path().parent_path().string() + "/";
    SetProgramFolderOverride(program.c_str());
    CCoreFilePaths paths;
    paths.Init(0, nullptr);
    SGuiSysContext& context = GuiSysContext();
    context.m_screenWidth = 800;
    context.m_screenHeight = 600;
    // The draw stack is built only once the file has loaded; either failure gives the same
    // message.
    if (!LoadMenuFile(file.string().c_str()) || !BuildDrawStack())
    {
        out << "cannot load " << path << "\n";
        SetProgramFolderOverride(nullptr);
        return false;
    }
    // m_highestMenu is an index, not a count, so the loop includes it.
    for (int32_t m = 0; m <= context.m_highestMenu; ++m)
    {
        const SMenuBlock* block = context.m_menuTable[m];
        const SMenuHeader* header = block->m_header;
        out << "menu " << header->m_menuId << " kind " << header->m_kind << " level "
            << int(header->m_level) << " visible " << int(header->m_visible) << " graphic "
            << header->m_graphic << " items " << header->m_itemCount << " title \""
            << (header->m_title.GetText() ? header->m_title.GetText() : "") << "\"\n";
        for (int32_t i = 0; i < header->m_itemCount; ++i)
        {
            const SMenuItem* item = block->m_items[i];
            const int16_t id = item->m_itemId;
            out << "  item " << id << " type " << item->m_type << " enabled " << item->m_enabled
                << " graphic " << item->m_graphic << " graphic2 " << item->m_graphic2 << " at "
                << Attribute(header->m_menuId, id, 12) << "," << Attribute(header->m_menuId, id, 13)
                << " " << Attribute(header->m_menuId, id, 14) << "x"
                << Attribute(header->m_menuId, id, 15) << " font " << item->m_font << " key "
                << item->m_shortcut << " text \""
                << (item->m_text.GetText() ? item->m_text.GetText() : "") << "\"\n";
        }
    }
    // The point is used only when both coordinates are given.
    if (hitX && hitY)
    {
        int16_t menu = 0, item = 0;
        if (FindItemAt(*hitX, *hitY, &menu, &item))
            out << "hit " << *hitX << "," << *hitY << ": menu " << menu << " item " << item << "\n";
        else
            out << "hit " << *hitX << "," << *hitY << ": nothing\n";
    }
    UnloadMenus();
    SetProgramFolderOverride(nullptr);
    return true;
}
