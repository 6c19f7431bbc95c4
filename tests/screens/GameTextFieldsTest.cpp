/*
 * Checks the lookup that gives a menu id the length limit and character filter of its text field,
 * then the filters themselves. Ids without a field must give null. A filter is a plain function
 * over one byte, so the tests compare it by address and also call it with sample characters.
 */
#include "screens/GameTextFields.h"
#include "guisys/GuiSysFontMeasure.h"

#include <gtest/gtest.h>

namespace
{
TEST(GameTextFields, EachFieldTakesItsLengthAndCharacters)
{
    const struct
    {
        int16_t menu;
        int16_t length;
        GuiSysKeyFilter filter;
    } kFields[] = {
        {23, 16, IsLetterChar},      {24, 64, IsPrintableChar}, {33, 9, IsLetterChar},
        {34, 8, IsLetterChar},       {37, 2, IsPrintableChar},  {40, 8, IsLetterChar},
        {46, 15, IsWordPatternChar}, {47, 9, IsLetterChar},
    };
    for (const auto& expected : kFields)
    {
        SCOPED_TRACE(expected.menu);
        const CGameTextField* field = FindGameTextField(expected.menu);
        // ASSERT and not EXPECT, since the next lines read through the pointer.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->m_maxLength, expected.length);
        EXPECT_EQ(field->m_filter, expected.filter);
    }
    // 22 and 25 lie right beside the fields 23 and 24, so a lookup that matched a range of ids
    // would show here.
    for (int16_t menu : {2, 22, 25, 32, 49, 57})
        EXPECT_EQ(FindGameTextField(menu), nullptr) << menu;
    // The export's name: what a file name holds, and not the Enter that saves it.
    const CGameTextField* exportName = FindGameTextField(48);
    ASSERT_NE(exportName, nullptr);
    EXPECT_EQ(exportName->m_maxLength, 64);
    for (uint8_t character : {'m', '.', '-', ' '})
        EXPECT_TRUE(exportName->m_filter(character)) << character;
    for (uint8_t character : {uint8_t('\r'), uint8_t(':'), uint8_t('/'), uint8_t(0)})
        EXPECT_FALSE(exportName->m_filter(character)) << int(character);
}

// The letters are ASCII's whatever the locale: accented letters of the 1252 code page and
// digits stay out.
TEST(GameTextFields, TheLetterFiltersTakeAsciiLettersOnly)
{
    for (uint8_t character : {'a', 'z', 'A', 'Z', 'q'})
    {
        EXPECT_TRUE(IsLetterChar(character)) << character;
        EXPECT_TRUE(IsWordPatternChar(character)) << character;
    }
    // '[' follows 'Z' and '`' comes just before 'a', so they catch a range that is one too wide or
    // runs from 'A' to 'z'. The casts give the list the single element type a range-for needs.
    for (uint8_t character : {uint8_t('1'), uint8_t(' '), uint8_t('?'), uint8_t('['), uint8_t('`'),
                              uint8_t(0xE9), uint8_t(0xC0), uint8_t(0xFF)})
        EXPECT_FALSE(IsLetterChar(character)) << int(character);
    for (uint8_t character : {'?', '*'})
        EXPECT_TRUE(IsWordPatternChar(character)) << character;
    for (uint8_t character : {uint8_t('.'), uint8_t('1'), uint8_t(0xE9)})
        EXPECT_FALSE(IsWordPatternChar(character)) << int(character);
}
} // namespace
