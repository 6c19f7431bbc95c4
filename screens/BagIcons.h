#pragma once

#include <cstdint>
#include <random>

// The bag of the game screen, menu 3: one icon (items 1 to 100) for each tile the screen shows
// in the bag, and the count the screen shows. Which icons stand for the tiles is chosen at
// random; the referee alone decides the tiles. The random choices pick among the icons that
// are shown (or hidden) and stop when none remain, so a count that disagrees with the icons
// never loops.

constexpr int16_t kBagMenu = 3;
constexpr int16_t kBagIcons = 100;

// Where the icons live: menu 3 on the screen, a plain table in tests.
class IBagIconItems
{
public:
    virtual ~IBagIconItems() = default;
    virtual bool IsShown(int16_t icon) const = 0;
    virtual void Show(int16_t icon, bool shown) = 0;
};

// Menu 3's items, shown through attribute 0.
class CBagMenuItems : public IBagIconItems
{
public:
    bool IsShown(int16_t icon) const override;
    void Show(int16_t icon, bool shown) override;
};

class CBagIcons
{
public:
    explicit CBagIcons(IBagIconItems* items) : m_items(items) {}

    int32_t GetCount() const { return m_count; }

    // A new game: 100 less seven for each player; with the icons on screen, that many of them
    // shown at random.
    void Prepare(int32_t players, bool onScreen);
    // -1 keeps the count; on screen the icons are dealt again at random for the count.
    void SetCount(int32_t count, bool onScreen);
    // Another player drew; unless the local player draws automatically, icons go too.
    void Remove(int32_t tiles, bool autoDraw);
    // Tiles came back after an exchange: the first hidden icons are shown again.
    void ShowBack(int32_t tiles);
    // One tile drawn: the icon the player picked, the lowest shown one, or one at random.
    void TakeIcon(int16_t icon);
    void TakeLowest();
    void TakeRandom();

private:
    // One icon of the given state chosen at random, 0 when there is none.
    int16_t RandomIcon(bool shown);
    void TakeOne();

    IBagIconItems* m_items;
    std::mt19937 m_random;
    int32_t m_count = kBagIcons;
};
