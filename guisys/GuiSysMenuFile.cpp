/*
 * Turns a menu text file into the menu table of the shared context. LoadMenuFile resets the old
 * state, reads the head (pictures, three single values, fonts) and hands the rest to
 * ParseMenuBlocks, which looks at each line's first character and starts a menu or an item. Both
 * of those read their remaining lines themselves, so position in the file gives most lines their
 * meaning. One SMenuBlockReader travels through included files too, carrying the current menu, the
 * include depth and the stop flag.
 */
#include "guisys/GuiSysMenuFile.h"

#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysLifeCycle.h"
#include "guisys/GuiSysTextReaders.h"

#include "core/CoreDebug.h"
#include "core/CoreFilePaths.h"
#include "core/CoreFormat.h"
#include "core/CoreMouse.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr int32_t kLineSize = 256;
constexpr int32_t kMostValues = 7;

void LogWithName(const char* format, const char* name)
{
    // The extra 96 characters leave room for the message's own words beside a name as long as a
    // whole line.
    char text[kLineSize + 96];
    CoreFormat(text, sizeof text, format, name);
    CoreDebugPrint(text);
}

// The values after a line's first ':', read as a scanf of "%d,%d,..." would: decimal
// numbers (base 0 for the "%li" ones, which take "0x" and a leading 0), each after a ','
// that follows the last one at once; the first that is not there ends the list. Each is kept
// in 64 bits; the caller keeps its low 16 or 32 bits. The number of values read.
int32_t ReadValues(const char* line, const char* bases, int64_t* values)
{
    // Without a colon the count is 0, which callers take as "keep what the field had".
    const char* at = std::strchr(line, ':');
    if (!at)
        return 0;
    ++at;
    int32_t count = 0;
    // bases sets both the most values read and how each is read. For "x:12,5 ,7" with "ddd" the
    // result is 2: after the 5 comes a space, not a comma.
    for (; bases[count]; ++count)
    {
        if (count > 0)
        {
            if (*at != ',')
                break;
            ++at;
        }
        char* end = nullptr;
        // With base 0, "0x10" gives 16 and "010" gives 8; with base 10, "010" gives 10.
        const int64_t value = std::strtoll(at, &end, bases[count] == 'i' ? 0 : 10);
        // strtoll leaves end at the start when it finds no number.
        if (end == at)
            break;
        values[count] = value;
        at = end;
    }
    return count;
}

// The result points into line, so it is good only until the buffer is read into again.
const char* TextAfterColon(const char* line)
{
    const char* at = std::strchr(line, ':');
    return at ? at + 1 : "";
}

bool ContainsNull(const char* line)
{
    return std::strstr(line, "NULL") != nullptr;
}

// Opens the name as it stands, else in the Menu folder.
std::FILE* OpenMenuFile(const char* name, bool asGiven)
{
    // Only the main file is tried under its plain name; Include passes false and goes through the
    // Menu folder lookup at once.
    if (asGiven)
        if (std::FILE* file = std::fopen(name, "r"))
            return file;
    char path[CORE_MAX_PATH];
    // strcpy checks no length, so a name that would not fit with its terminator is refused here.
    if (std::strlen(name) >= sizeof path)
        return nullptr;
    std::strcpy(path, name);
    FindDataFile(path, CORE_FOLDER_MENU);
    return std::fopen(path, "r");
}

// A picture or font list: line n goes to area or slot n until the line that ends it. A file
// that fails to load leaves its place empty and the list goes on, so the names after it are
// never read as colour lines or menus. The ending line stays in line; false at the end of the
// file.
template <typename Load, typename Ends>
bool ReadList(std::FILE* file, char* line, Load load, Ends ends)
{
    for (int32_t n = 0; ReadRawLine(line, kLineSize, file); ++n)
    {
        // Tested before load, so the ending line is never taken for a file name.
        if (ends(line))
            return true;
        if (!load(line, n))
            LogWithName("WARNING: Could not load the menu file's graphics or font %s", line);
    }
    return false;
}

// A line without a number gives 0.
int16_t ReadColour(const char* line)
{
    int64_t value = 0;
    ReadValues(line, "d", &value);
    return int16_t(value);
}

// Reads the head: graphics, colours and fonts. False when the file ends inside it.
bool ReadHead(std::FILE* file)
{
    SGuiSysContext& context = GuiSysContext();
    char line[kLineSize];
    // The line that ends the picture list also holds the background colour, which is why line is
    // read again below without fetching another.
    if (!ReadList(
            file, line,
            [](const char* name, int32_t area)
            { return g_GuiSysGraphicsManager.LoadGraphics(name, area); },
            [](const char* text) { return std::strstr(text, "BACKGROUND COLOR") != nullptr; }))
        return false;
    context.m_backgroundColor = ReadColour(line);
    // The next two lines are known only by their order: the default text colour, then the hover
    // font.
    if (!ReadConfigLine(line, kLineSize, file))
        return false;
    context.m_defaultTextColor = ReadColour(line);
    if (!ReadConfigLine(line, kLineSize, file))
        return false;
    context.m_hoverFont = ReadColour(line);
    // Fonts end at a line that contains NULL or starts with '#'.
    return ReadList(
        file, line,
        [](const char* name, int32_t slot) { return g_GuiSysGraphicsManager.LoadFont(name, slot); },
        [](const char* text) { return ContainsNull(text) || text[0] == '#'; });
}

} // namespace

int16_t LoadMenuFile(const char* fileName)
{
    SGuiSysContext& context = GuiSysContext();
    // Runs before the name is checked, so a null name or a file that cannot be opened has reset
    // the menus as well.
    GuiSysReset();
    if (!fileName)
        return 0;
    // Set before the file is opened, so LoadedMenuFileName gives the last name tried, even after a
    // failure.
    context.m_currentMenuFile = fileName;
    std::FILE* file = OpenMenuFile(fileName, true);
    if (!file)
    {
        LogWithName("WARNING: Could not load .mnu data file. %s", fileName);
        return 0;
    }
    // A file that ends inside its head gives no menus, yet the load still counts as done and
    // answers 1.
    if (ReadHead(file))
    {
        SMenuBlockReader reader;
        ParseMenuBlocks(file, &reader);
    }
    std::fclose(file);
    context.m_menusLoaded = 1;
    if (context.m_mouse)
        context.m_mouse->Flush();
    return 1;
}

const char* LoadedMenuFileName()
{
    return GuiSysContext().m_currentMenuFile.c_str();
}

namespace
{

// Reads eleven lines in all: the one already fetched with id and area, nine with a single value
// each, and the title. False means the file ended early; the fields read so far stay.
bool ReadHeader(std::FILE* file, const char* first, SMenuHeader* header)
{
    int64_t values[kMostValues] = {};
    const int32_t count = ReadValues(first, "dd", values);
    if (count > 0)
        header->m_menuId = int16_t(values[0]);
    header->m_area = count > 1 ? int16_t(values[1]) : int16_t(0);
    // Indexed by the line's place among the nine. The two null places are the 8-bit fields m_level
    // and m_visible, which the loop stores by itself.
    int16_t* fields[] = {&header->m_kind,
                         nullptr,
                         nullptr,
                         &header->m_graphic,
                         &header->m_menuValue6,
                         &header->m_menuAttr8,
                         &header->m_menuAttr7,
                         &header->m_x,
                         &header->m_y};
    char line[kLineSize];
    for (int32_t n = 0; n < 9; ++n)
    {
        if (!ReadConfigLine(line, kLineSize, file))
            return false;
        // A line without a number still uses up its place, so the following lines keep their
        // meaning.
        if (ReadValues(line, "d", values) == 0)
            continue;
        if (n == 1)
            header->m_level = uint8_t(values[0]);
        else if (n == 2)
            header->m_visible = uint8_t(values[0]);
        else
            *fields[n] = int16_t(values[0]);
    }
    if (!ReadConfigLine(line, kLineSize, file))
        return false;
    header->m_title = TextAfterColon(line);
    return true;
}

// Keeps the low 16 bits of each value read in the fields given, in order.
void StoreShorts(const int64_t* values, int32_t count, std::initializer_list<int16_t*> fields)
{
    // A null field skips its value but keeps the count in step, for values the caller stores in
    // another width. Fields past count are left alone. Larger numbers wrap: 70000 is stored as
    // 4464.
    int32_t n = 0;
    for (int16_t* field : fields)
    {
        if (n >= count)
            return;
        if (field)
            *field = int16_t(values[n]);
        ++n;
    }
}

// line is the place within the item, 1 to 9, and decides the layout. Values missing from the end
// of a line leave their fields as they were.
void ReadItemLine(int32_t line, const char* text, SMenuItem* item)
{
    int64_t v[kMostValues] = {};
    int32_t count = 0;
    switch (line)
    {
    case 1:
        count = ReadValues(text, "dddd", v);
        StoreShorts(v, count, {&item->m_itemId, &item->m_attr55, &item->m_attr56, &item->m_attr58});
        // The fourth value is kept twice, as 16 bits in m_attr58 and as its low 8 bits here.
        if (count > 3)
            item->m_scrollSpeed = int8_t(v[3]);
        break;
    case 2:
        count = ReadValues(text, "dddd", v);
        StoreShorts(
            v, count,
            {&item->m_type, &item->m_repeatDelay, &item->m_repeatRamp, &item->m_visibleLines});
        break;
    case 3:
        count = ReadValues(text, "dddddd", v);
        StoreShorts(v, count,
                    {&item->m_font, nullptr, &item->m_blink, &item->m_blinkPeriod,
                     &item->m_blinkGraphic, &item->m_scrollDelay});
        // The colour needs all 32 bits, so StoreShorts is given null in its place.
        if (count > 1)
            item->m_blinkColor = uint32_t(v[1]);
        // One number in the file serves both fields.
        item->m_repeatCount = item->m_font;
        break;
    case 4:
        count = ReadValues(text, "dddd", v);
        StoreShorts(v, count,
                    {&item->m_enabled, &item->m_active, &item->m_attr63, &item->m_attr64});
        break;
    case 5:
        count = ReadValues(text, "ddddddd", v);
        StoreShorts(v, count,
                    {&item->m_graphic, &item->m_rolloverOverlay, &item->m_overlayGraphic[0],
                     &item->m_overlayGraphic[1], &item->m_overlayGraphic[2],
                     &item->m_overlayGraphic[3], &item->m_attr66});
        // Keeps a second copy of the picture number as loaded.
        item->m_baseGraphic = item->m_graphic;
        break;
    case 6:
        count = ReadValues(text, "dd", v);
        StoreShorts(v, count, {&item->m_shortcut});
        if (count > 1)
            item->m_controlCodes = uint8_t(v[1]);
        break;
    case 7:
        // The "i" places are the 32-bit values, so they may be written in hexadecimal.
        count = ReadValues(text, "diiddi", v);
        StoreShorts(v, count, {&item->m_state, nullptr, nullptr, &item->m_textAlign});
        if (count > 1)
            item->m_textColor = uint32_t(v[1]);
        if (count > 2)
            item->m_rolloverColor = uint32_t(v[2]);
        if (count > 4)
            item->m_hoverEnabled = uint8_t(v[4]);
        if (count > 5)
            item->m_aux3 = uint32_t(v[5]);
        item->m_textColor2 = item->m_textColor;
        break;
    case 8:
        count = ReadValues(text, "dd", v);
        StoreShorts(v, count, {&item->m_graphic2, &item->m_graphic2Area});
        break;
    default:
        count = ReadValues(text, "ddddd", v);
        StoreShorts(v, count, {&item->m_attr18});
        // Values 2 to 5 fill the colour's bytes from the lowest up: 1,2,3,4 after the first value
        // gives 0x04030201. Bytes without a value keep their bits.
        for (int32_t c = 1; c < count; ++c)
            item->m_itemColor = (item->m_itemColor & ~(0xFFu << (8 * (c - 1)))) |
                                (uint32_t(uint8_t(v[c])) << (8 * (c - 1)));
        break;
    }
}

// Lines 2 to 9 are read raw, line 10 as a meaningful line. False when the file ends first;
// the item keeps what was read.
bool ReadItem(std::FILE* file, const char* first, int16_t area, SMenuItem* item)
{
    ReadItemLine(1, first, item);
    char line[kLineSize];
    item->m_graphic2Area = area;
    for (int32_t n = 2; n <= 9; ++n)
    {
        // Raw reading makes every line count, even an empty one or one starting with '#', so a
        // comment put between these lines would shift the values after it.
        if (!ReadRawLine(line, kLineSize, file))
            return false;
        if (n == 7)
            item->m_graphic2Area = area;
        ReadItemLine(n, line, item);
    }
    if (!ReadConfigLine(line, kLineSize, file))
        return false;
    // The text is stored twice, once as the current text and once as the text loaded.
    item->m_text = TextAfterColon(line);
    item->m_loadedText = TextAfterColon(line);
    item->m_graphicArea = area;
    for (int16_t& overlay : item->m_overlayArea)
        overlay = area;
    return true;
}

void AddAnimPoint(int16_t menuIndex, int16_t itemIndex, const SMenuHeader* header,
                  const SMenuItem* item)
{
    SGuiSysContext& context = GuiSysContext();
    // Points are found by ids, and an id of 0 in the item or its menu gets none.
    if (item->m_itemId == 0 || header->m_menuId == 0 || !IsAnimatedType(item->m_type))
        return;
    // The table is made when the first animated item turns up; files without one allocate nothing.
    if (!context.m_animPoints)
    {
        const uint32_t size = uint32_t(GUISYS_MAX_ANIM_POINTS * sizeof(SAnimPoint*));
        context.m_animPoints = static_cast<SAnimPoint**>(CoreAlloc(size));
        if (!context.m_animPoints)
            return;
        std::memset(context.m_animPoints, 0, size);
    }
    // A full table costs only the point: the item itself stays loaded, and the message appears
    // once, guarded by m_animFullLogged.
    if (context.m_animCount >= uint32_t(GUISYS_MAX_ANIM_POINTS))
    {
        if (!context.m_animFullLogged)
            CoreDebugPrint("Animations point list is full please increase size of MAXMENU");
        context.m_animFullLogged = true;
        return;
    }
    SAnimPoint* point = new SAnimPoint;
    if (!point)
        return;
    point->m_menuId = header->m_menuId;
    point->m_itemId = item->m_itemId;
    point->m_menuIndex = menuIndex;
    point->m_itemIndex = itemIndex;
    context.m_animPoints[context.m_animCount++] = point;
}

void StartMenu(std::FILE* file, const char* line, SMenuBlockReader* reader)
{
    SGuiSysContext& context = GuiSysContext();
    // Menus take consecutive slots, included files continuing where the including one stood.
    const int16_t index = int16_t(reader->m_menuIndex + 1);
    if (index >= GUISYS_MAX_MENUS)
    {
        CoreDebugPrint("WARNING: Too many menus.");
        reader->m_stopped = true;
        return;
    }
    SMenuBlock* block = new SMenuBlock;
    SMenuHeader* header = block ? new SMenuHeader : nullptr;
    if (!header)
    {
        delete block;
        reader->m_stopped = true;
        return;
    }
    block->m_header = header;
    // The block goes into the table before its lines are read, so a menu cut short by the end of
    // the file is still reachable there.
    context.m_menuTable[index] = block;
    reader->m_menuIndex = index;
    if (index > context.m_highestMenu)
        context.m_highestMenu = index;
    reader->m_insideMenu = true;
    if (!ReadHeader(file, line, header))
        reader->m_stopped = true;
    // StartItem uses this count as the next free slot, so it must start at 0.
    header->m_itemCount = 0;
}

void StartItem(std::FILE* file, const char* line, SMenuBlockReader* reader)
{
    // Relies on m_insideMenu, which StartMenu sets only after filling this slot.
    SMenuBlock* block = GuiSysContext().m_menuTable[reader->m_menuIndex];
    SMenuHeader* header = block->m_header;
    if (header->m_itemCount >= GUISYS_MAX_ITEMS)
    {
        CoreDebugPrint("WARNING: too many sub menus.");
        reader->m_stopped = true;
        return;
    }
    SMenuItem* item = new SMenuItem(header->m_area);
    if (!item)
    {
        reader->m_stopped = true;
        return;
    }
    const int16_t index = header->m_itemCount;
    block->m_items[index] = item;
    if (!ReadItem(file, line, header->m_area, item))
        reader->m_stopped = true;
    // An item cut short is counted too, since it already sits in its slot.
    ++header->m_itemCount;
    // Must follow ReadItem, which fills in the id and type the point depends on.
    AddAnimPoint(reader->m_menuIndex, index, header, item);
}

void Include(const char* name, SMenuBlockReader* reader)
{
    // Bounds the recursion, so a file that includes itself comes to an end. A skipped or missing
    // include does not stop the rest of the file.
    if (reader->m_includeDepth >= GUISYS_MAX_INCLUDE_DEPTH)
    {
        LogWithName("WARNING: Menu file includes nested too deep; skipped %s", name);
        return;
    }
    std::FILE* file = OpenMenuFile(name, false);
    if (!file)
    {
        LogWithName("WARNING: Could not load .mnu data file. %s", name);
        return;
    }
    ++reader->m_includeDepth;
    // The same reader is passed on: an include inside a menu adds items to it, and a stop in the
    // included file ends the including one as well.
    ParseMenuBlocks(file, reader);
    --reader->m_includeDepth;
    std::fclose(file);
}

} // namespace

void ParseMenuBlocks(std::FILE* file, SMenuBlockReader* reader)
{
    char line[kLineSize];
    while (!reader->m_stopped && ReadRawLine(line, kLineSize, file))
    {
        switch (line[0])
        {
        // Ends this file only; after an include, reading goes on in the file that named it.
        case '~':
            return;
        case '\0':
        case '#':
        case ';':
            continue;
        // Closes the menu, so the next content line starts a new one.
        case '*':
            reader->m_insideMenu = false;
            continue;
        case '$':
            Include(line + 1, reader);
            continue;
        case ']':
            // Skips lines such as "]x:", while other lines starting with ']' are content. Testing
            // line[1] first keeps line[2] within the string.
            if (line[1] != '\0' && line[2] == ':')
                continue;
            break;
        default:
            break;
        }
        if (reader->m_insideMenu)
            StartItem(file, line, reader);
        else
            StartMenu(file, line, reader);
    }
}
