#include "tests/screens/ScreenLooks.h"

#include "guisys/GuiSysAttributes.h"
#include "tests/screens/ScreenHarness.h"

#include <algorithm>

namespace
{
int32_t Red(uint32_t pixel)
{
    return int32_t(pixel >> 16) & 0xFF;
}

int32_t Green(uint32_t pixel)
{
    return int32_t(pixel >> 8) & 0xFF;
}

int32_t Blue(uint32_t pixel)
{
    return int32_t(pixel) & 0xFF;
}

int32_t Lightness(uint32_t pixel)
{
    return (Red(pixel) + Green(pixel) + Blue(pixel)) / 3;
}

// An item's place and size (attributes 12 to 15).
struct SItemRect
{
    int16_t left = 0, top = 0, width = 0, height = 0;
};

SItemRect ItemRect(int16_t menuId, int16_t itemId)
{
    SItemRect rect;
    GetMenuAttribute(menuId, itemId, 12, &rect.left);
    GetMenuAttribute(menuId, itemId, 13, &rect.top);
    GetMenuAttribute(menuId, itemId, 14, &rect.width);
    GetMenuAttribute(menuId, itemId, 15, &rect.height);
    return rect;
}

// A socket's outline is brown, darker than every panel a check box lies on.
bool IsOutline(uint32_t pixel)
{
    return Lightness(pixel) < 120 && Red(pixel) > Blue(pixel);
}
} // namespace

SScreenPart ScreenPart(CScreenHarness& harness, int32_t left, int32_t top, int32_t width,
                       int32_t height)
{
    uint32_t screenWidth = 0, screenHeight = 0;
    const std::vector<uint32_t> screen = harness.Picture(&screenWidth, &screenHeight);
    SScreenPart part;
    part.width = std::max(0, std::min(width, int32_t(screenWidth) - left));
    part.height = std::max(0, std::min(height, int32_t(screenHeight) - top));
    for (int32_t y = 0; y < part.height; ++y)
        for (int32_t x = 0; x < part.width; ++x)
            part.pixels.push_back(screen[size_t(top + y) * screenWidth + size_t(left + x)] &
                                  0xFFFFFF);
    return part;
}

SScreenPart ItemPart(CScreenHarness& harness, int16_t menuId, int16_t itemId)
{
    const SItemRect item = ItemRect(menuId, itemId);
    return ScreenPart(harness, item.left, item.top, item.width, item.height);
}

int64_t AverageWarmth(const SScreenPart& part)
{
    if (part.pixels.empty())
        return 0;
    int64_t warmth = 0;
    for (uint32_t pixel : part.pixels)
        warmth += Red(pixel) - Blue(pixel);
    return warmth / int64_t(part.pixels.size());
}

bool DrawnAsButton(CScreenHarness& harness, int16_t menuId, int16_t itemId)
{
    const SItemRect item = ItemRect(menuId, itemId);
    // The item with a pixel of what lies around it.
    const SScreenPart part =
        ScreenPart(harness, item.left - 1, item.top - 1, item.width + 2, item.height + 2);
    if (item.left < 1 || item.top < 1 || item.width < 12 || item.height < 12 ||
        part.width != item.width + 2 || part.height != item.height + 2)
        return false;
    constexpr int32_t kRimDepth = 3, kInside = 6, kAgainstOutside = 25, kAgainstInside = 10;
    // Along each side from its middle: the darkest of its outer pixels, then what lies outside
    // it and what lies well inside.
    const struct
    {
        int32_t x, y, stepX, stepY;
    } sides[] = {{part.width / 2, 0, 0, 1},
                 {part.width / 2, part.height - 1, 0, -1},
                 {0, part.height / 2, 1, 0},
                 {part.width - 1, part.height / 2, -1, 0}};
    for (const auto& side : sides)
    {
        int32_t rim = 255;
        for (int32_t depth = 1; depth <= kRimDepth; ++depth)
            rim = std::min(
                rim, Lightness(part.At(side.x + depth * side.stepX, side.y + depth * side.stepY)));
        const int32_t outside = Lightness(part.At(side.x, side.y));
        const int32_t inside =
            Lightness(part.At(side.x + kInside * side.stepX, side.y + kInside * side.stepY));
        if (rim > outside - kAgainstOutside || rim > inside - kAgainstInside)
            return false;
    }
    return true;
}

SSocketLook CheckBoxSocket(CScreenHarness& harness, int16_t menuId, int16_t itemId)
{
    const SItemRect item = ItemRect(menuId, itemId);
    const int32_t height = item.height;
    const SScreenPart socket = ScreenPart(harness, item.left, item.top, height, height);
    SSocketLook look;
    if (socket.width < 12 || socket.height < 12)
        return look;
    // The socket is a little smaller than its row, centred down: its outline crosses the
    // middle row near the left edge, and a square one's corner lies where a round one's
    // leaves the panel.
    const int32_t side = height - 5;
    const int32_t socketTop = (height - side) / 2;
    look.framed = IsOutline(socket.At(1, height / 2));
    look.round = look.framed && !IsOutline(socket.At(2, socketTop + 2));
    look.greyed = Lightness(socket.At(5, socketTop + 5)) < 200;
    const uint32_t centre = socket.At(side / 2, height / 2);
    look.dotted = Red(centre) > Green(centre) + 50;
    for (uint32_t pixel : socket.pixels)
        look.ticked =
            look.ticked || (Green(pixel) > Red(pixel) + 20 && Green(pixel) > Blue(pixel) + 20);
    return look;
}
