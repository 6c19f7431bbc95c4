/*
 * Drives the bag through a table that remembers which icons are shown. The count and the icons are
 * separate state and may disagree, so the tests check both after each kind of draw or return.
 */
#include "screens/BagIcons.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
class CIconTable : public IBagIconItems
{
public:
    bool IsShown(int16_t icon) const override { return m_shown[size_t(icon)]; }
    void Show(int16_t icon, bool shown) override { m_shown[size_t(icon)] = shown; }
    int32_t Shown() const
    {
        int32_t count = 0;
        for (int16_t icon = 1; icon <= kBagIcons; ++icon)
            count += m_shown[size_t(icon)];
        return count;
    }

    // Icons are numbered from 1, so there is one entry more and entry 0 is not counted.
    std::array<bool, kBagIcons + 1> m_shown{};
};
} // namespace

TEST(BagIconsTest, ANewGameShowsTheTilesLeftAfterTheRacks)
{
    // 100 tiles less seven for each player: 4 players leave 100 - 28 = 72.
    for (const auto& [players, shown] : {std::pair{4, 72}, {2, 86}, {1, 93}})
    {
        CIconTable table;
        CBagIcons bag(&table);
        bag.Prepare(players, true);
        EXPECT_EQ(bag.GetCount(), shown);
        EXPECT_EQ(table.Shown(), shown);
    }
    CIconTable offScreen;
    CBagIcons bag(&offScreen);
    bag.Prepare(2, false);
    EXPECT_EQ(bag.GetCount(), 86);
    EXPECT_EQ(offScreen.Shown(), 0) << "off the game screen only the count is kept";
    // -1 keeps the stored count.
    bag.SetCount(-1, true);
    EXPECT_EQ(offScreen.Shown(), 86) << "entering the screen deals the stored count";
}

TEST(BagIconsTest, ChoicesStopWhenTheIconsAndTheCountDisagree)
{
    CIconTable table;
    CBagIcons bag(&table);
    bag.SetCount(5, true);
    bag.Remove(3, true);
    EXPECT_EQ(bag.GetCount(), 2);
    EXPECT_EQ(table.Shown(), 5) << "automatic drawing leaves other players' icons";
    // Eight draws against five icons and a count of 2: both must stop at 0.
    for (int draw = 0; draw < 8; ++draw)
        bag.TakeRandom();
    EXPECT_EQ(table.Shown(), 0);
    EXPECT_EQ(bag.GetCount(), 0);
    bag.Remove(10, false);
    EXPECT_EQ(bag.GetCount(), 0);
}

TEST(BagIconsTest, ExchangedTilesComeBackAsTheFirstHiddenIcons)
{
    CIconTable table;
    CBagIcons bag(&table);
    bag.SetCount(0, true);
    // Shown without the bag's knowledge: the count stays 0, and the first hidden icons are 2 and
    // 3.
    table.m_shown[1] = true;
    bag.ShowBack(2);
    EXPECT_TRUE(table.m_shown[2] && table.m_shown[3]);
    EXPECT_FALSE(table.m_shown[4]);
    EXPECT_EQ(bag.GetCount(), 2);
    bag.TakeLowest();
    EXPECT_FALSE(table.m_shown[1]);
    bag.TakeIcon(3);
    EXPECT_FALSE(table.m_shown[3]);
    EXPECT_EQ(bag.GetCount(), 0);
}
