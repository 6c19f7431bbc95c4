/*
 * Checks two choices by tables of cases: which menu file fits a board type and tile set, and
 * whether the seated players need the picker.
 */
#include "screens/BoardMenuFile.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Records 1 and 3 have the flag; 0, 2 and 4 do not.
bool FlagAOfOddRecords(int32_t index, void*)
{
    return index % 2 == 1;
}
} // namespace

TEST(BoardMenuFileTest, BoardTypeAndTileSetChooseTheFile)
{
    // Types outside 0 to 5 fall back to wood. The flag alone then picks the ending: 32767 is odd
    // like the dark types, yet gives Light.
    const struct
    {
        int32_t boardType;
        bool light;
        const char* file;
    } cases[] = {
        {0, true, "Main_Wood_Light.mnu"},     {1, false, "Main_Wood_Dark.mnu"},
        {2, true, "Main_Crome_Light.mnu"},    {3, false, "Main_Crome_Dark.mnu"},
        {4, true, "Main_Marble_Light.mnu"},   {5, false, "Main_Marble_Dark.mnu"},
        {6, true, "Main_Wood_Light.mnu"},     {-1, false, "Main_Wood_Dark.mnu"},
        {32767, true, "Main_Wood_Light.mnu"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(std::string(BoardMenuFileName(true, c.boardType, c.light)), c.file)
            << c.boardType << " " << c.light;
        EXPECT_EQ(std::string(BoardMenuFileName(false, c.boardType, c.light)),
                  "Main_No_Picker.mnu");
    }
}

TEST(BoardMenuFileTest, OnlyASeatedHumanWithoutFlagANeedsThePicker)
{
    const struct
    {
        // 0 and up are human players' records, -2 and below computers, and -1 fills places not
        // taken. In the last case records 2 and 0 would need the picker if they were counted.
        int32_t indices[4];
        int32_t seats;
        bool needed;
    } cases[] = {
        {{0, -2, -1, -1}, 2, true},   // a human without flag A against a computer
        {{1, -2, -1, -1}, 2, false},  // the human draws automatically
        {{1, 3, -1, -1}, 2, false},   // every human draws automatically
        {{1, 3, 4, -1}, 3, true},     // one of three does not
        {{-2, -3, -1, -1}, 2, false}, // computers only
        {{0, -1, -1, -1}, 0, false},  // no seats
        {{1, 2, 0, 0}, 1, false},     // seats past the count do not count
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPickerNeeded(c.indices, c.seats, FlagAOfOddRecords, nullptr), c.needed)
            << c.indices[0] << " " << c.indices[1] << " seats " << c.seats;
}
