/*
 * Tests five small, unrelated services: bit arithmetic on pixel masks, in-place text filters,
 * random draws, a clock speed measurement and a holder for a keyboard pointer. The tests share
 * nothing, but the two random objects draw from one generator, so a seed set on one changes the
 * numbers the other gets.
 */
#include "core/CoreCpuClock.h"
#include "core/CoreKeyListHolder.h"
#include "core/CoreMaskBits.h"
#include "core/CoreRand.h"
#include "core/CoreTextFilters.h"

#include <gtest/gtest.h>
#include <string>

TEST(CoreMaskBits, PixelFormatMasks)
{
    EXPECT_EQ(DropMaskLowBits(0xF800, 3), 0xC000u);
    // 0x07E0 is bits 5 to 10; dropping its two lowest leaves bits 7 to 10, which is 0x0780.
    EXPECT_EQ(DropMaskLowBits(0x07E0, 2), 0x0780u);
    EXPECT_EQ(DropMaskLowBits(0, 3), 0u);
    EXPECT_EQ(DropMaskLowBits(0xFFFFFFFF, 32), 0xFFFFFFFFu) << "shift counts are taken modulo 32";
    EXPECT_EQ(CountMaskBits(0x07E0), 6u);
    EXPECT_EQ(CountMaskBits(0), 0u);
    EXPECT_EQ(CountMaskBits(0xFFFFFFFF), 32u);
    EXPECT_EQ(MaskShiftDifference(0xF800, 0x001F), 11);
    EXPECT_EQ(MaskShiftDifference(0x001F, 0x07E0), -5);
    EXPECT_EQ(MaskShiftDifference(0, 0x8000), -15);
    EXPECT_EQ(CountLeadingZeros(0xF800), 16u);
    EXPECT_EQ(CountLeadingZeros(0), 0u);
    EXPECT_EQ(CountLeadingZeros(0x80000000), 0u);
    EXPECT_EQ(MaskTopDifference(0x001F, 0xF800), 11);
    // CountLeadingZeros gives 0 for an empty mask, not 32, hence 0 - 16 here.
    EXPECT_EQ(MaskTopDifference(0, 0xF800), -16);
}

TEST(CoreTextFilters, KeepLettersOrDigitsAndTheAllowedCharacters)
{
    struct SCase
    {
        bool letters;
        std::string text;
        const char* allowed;
        std::string expected;
    };
    const SCase cases[] = {
        {true, "a1-b", "-", "a-b"},          {true, "a1-b", "", "ab"},
        {true, "Zz \xE9!", nullptr, "Zz"},   {false, "12:30", "", "1230"},
        {false, "12:30 \xB2", ":", "12:30"}, {false, "", "", ""},
    };
    for (const SCase& test : cases)
    {
        std::string text = test.text;
        if (test.letters)
            KeepLetters(text.data(), test.allowed);
        else
            KeepDigits(text.data(), test.allowed);
        // The filters shorten the text in place but the std::string keeps its old size, so only
        // the part up to the terminator is compared.
        EXPECT_EQ(std::string(text.c_str()), test.expected) << test.text;
    }
    KeepLetters(nullptr, "");
}

TEST(CoreRand, DrawsStayInRangeAndShareOneSequence)
{
    CCoreRand first(false), second(false);
    first.Seed(1234);
    const uint32_t a = first.Next(1000);
    const int32_t b = first.NextInRange(-5, 5);
    second.Seed(1234);
    EXPECT_EQ(second.Next(1000), a) << "every instance draws from one generator";
    EXPECT_EQ(second.NextInRange(-5, 5), b);
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_EQ(first.Next(0), 0u);
        EXPECT_LE(first.Next(6), 6u);
        const int32_t value = first.NextInRange(3, 4);
        EXPECT_TRUE(value == 3 || value == 4);
    }
    EXPECT_EQ(first.NextInRange(7, 6), 7) << "an empty range gives its low end";
    // Both full spans hold 2^32 values, one more than 32 bits can count, so a plain limit + 1
    // would wrap to 0.
    first.Next(0xFFFFFFFF);
    first.NextInRange(INT32_MIN, INT32_MAX);

    first.Skip(3);
    // Skip adds to the count, so 3 - 2 leaves 1 below; the draws above do not show in it.
    EXPECT_EQ(first.GetDrawCount(), 3u);
    first.Skip(-2);
    EXPECT_EQ(first.GetDrawCount(), 1u);
    first.Reset();
    EXPECT_EQ(first.GetDrawCount(), 0u);
}

TEST(CoreCpuClock, MeasuresAPlausibleClock)
{
    const double hertz = MeasureCpuClockOver(50);
    EXPECT_GT(hertz, 2e8);
    EXPECT_LT(hertz, 1e11);
    EXPECT_EQ(MeasureCpuClockOver(0), 0.0);
}

TEST(CoreKeyListHolder, KeepsItsKeyboard)
{
    // The address is made up, so the holder may store and return the pointer but must not follow
    // or delete it.
    auto* keyboard = reinterpret_cast<CCoreKeyboard*>(uintptr_t{0x1000});
    CCoreKeyListHolder holder(keyboard);
    EXPECT_EQ(holder.GetKeyboard(), keyboard);
}
