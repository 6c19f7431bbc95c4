#include "screens/GameTextFields.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysDrawWrappers.h"
#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysFontMeasure.h"
#include "guisys/GuiSysTextEdit.h"
#include "screens/FileNameEntry.h"

namespace
{
constexpr int16_t kFieldItem = 1;
constexpr int16_t kLookUpMenu = 23;
constexpr int16_t kChatMenu = 24;
constexpr int16_t kExportNameMenu = 48;
// Within the 260 characters of the export's path with its folder and ".txt".
constexpr int16_t kExportNameLength = 64;
// The chat entry is wider than the look-up field it is measured by.
constexpr int16_t kChatExtraWidth = 150;
constexpr int16_t kGraphicAttribute = 7;
constexpr int16_t kAreaAttribute = 20;

// The export's file name: printable characters a file name can hold (the field would take the
// Enter that saves it as a character of the name).
uint32_t IsExportNameChar(uint8_t character)
{
    return IsPrintableChar(character) && IsFileNameChar(character);
}

constexpr CGameTextField kFields[] = {
    {kLookUpMenu, 16, IsLetterChar}, {kChatMenu, 64, IsPrintableChar},
    {33, 9, IsLetterChar},           {34, 8, IsLetterChar},
    {35, 8, IsLetterChar},           {36, 8, IsLetterChar},
    {37, 2, IsPrintableChar},        {38, 2, IsPrintableChar},
    {39, 9, IsLetterChar},           {40, 8, IsLetterChar},
    {41, 9, IsLetterChar},           {42, 9, IsLetterChar},
    {43, 8, IsLetterChar},           {44, 2, IsPrintableChar},
    {45, 2, IsPrintableChar},        {46, 15, IsWordPatternChar},
    {47, 9, IsLetterChar},           {kExportNameMenu, kExportNameLength, IsExportNameChar},
};

int16_t FieldPictureWidth(int16_t menu)
{
    int16_t graphic = 0, area = 0;
    GetMenuAttribute(menu, kFieldItem, kGraphicAttribute, &graphic);
    GetMenuAttribute(menu, kFieldItem, kAreaAttribute, &area);
    return GetGraphicWidth(graphic, area, -1);
}
} // namespace

uint32_t IsLetterChar(uint8_t character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

uint32_t IsWordPatternChar(uint8_t character)
{
    return IsLetterChar(character) || character == '?' || character == '*';
}

const CGameTextField* FindGameTextField(int16_t menu)
{
    for (const CGameTextField& field : kFields)
        if (field.m_menu == menu)
            return &field;
    return nullptr;
}

bool StartGameTextField(int16_t menu)
{
    const CGameTextField* field = FindGameTextField(menu);
    if (!field)
        return false;
    if (PlaceTextCursorAtPointer(uint16_t(menu), kFieldItem))
        return true;
    // The chat entry is a text box; the other entries are single-line fields.
    if (menu != kChatMenu)
        return BeginFieldEdit(menu, kFieldItem, -1, field->m_maxLength, field->m_filter) != 0;
    const int16_t width = int16_t(FieldPictureWidth(kLookUpMenu) + kChatExtraWidth);
    BeginTextEdit(uint16_t(menu), kFieldItem, -1, field->m_maxLength, width, nullptr,
                  field->m_filter);
    return true;
}
