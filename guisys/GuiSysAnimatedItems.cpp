// The animated items' renderers, drawn by the animation pass: moving sprites (types 240 to
// 243) step toward a target item or screen point each time their step flag (the Font field) is
// raised, and rest on arrival until Active is set again; timed sprites (260, 261) pace their
// trip to State x Attr63 ticks by their speed and keep the distance travelled as their offset;
// animated pictures (250 to 252) show Graphic + FrameOffset at an offset. Every picture is
// drawn with the background under it saved, so it moves without its menu being redrawn.

#include "guisys/GuiSysAttributesSupport.h"
#include "guisys/GuiSysItemBehaviours.h"
#include "guisys/GuiSysRendererSupport.h"
#include "guisys/GuiSysRenderers.h"

#include <algorithm>
#include <cstdlib>

namespace
{

constexpr int16_t kNoTarget = GUISYS_NONE;
constexpr int16_t kSearchFrom = 1000;
constexpr int16_t kSlowest = 2;
constexpr int16_t kUncountedTrip = 261;

struct SPoint
{
    int32_t x = 0;
    int32_t y = 0;
};

// A target item, or the screen point (|Attr55|, |Attr56|) when both are below 1; (0, 0) when
// the target item is not there.
SPoint TargetOf(const SMenuItem& item)
{
    if (item.m_attr55 < 1 && item.m_attr56 < 1)
        return {std::abs(item.m_attr55), std::abs(item.m_attr56)};
    SAttributeTarget target;
    if (!FindAttributeTarget(item.m_attr55, item.m_attr56, &target))
        return {};
    return {ItemPlacement(target, 12), ItemPlacement(target, 13)};
}

uint16_t Coordinate(int32_t value)
{
    return uint16_t(std::clamp(value, 0, 0xFFFF));
}

// One step of up to speed - 1 pixels along the line; false when the target is reached.
bool Step(SPoint from, SPoint to, int16_t speed, SPoint* next)
{
    *next = from;
    if (speed < 2)
        return true;
    uint16_t x = 0;
    uint16_t y = 0;
    if (!LinePoint(Coordinate(from.x), Coordinate(from.y), Coordinate(to.x), Coordinate(to.y), &x,
                   &y, speed))
        return false;
    *next = {x, y};
    return true;
}

int32_t StepsAtSpeed(SPoint from, SPoint to, int16_t speed)
{
    int32_t steps = 0;
    SPoint next;
    // A trip never needs more steps than the points of its line.
    const int32_t most = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) + 1;
    while (steps < most && Step(from, to, speed, &next))
    {
        from = next;
        ++steps;
    }
    return steps;
}

SPoint Override(const SMenuItem& item)
{
    return {item.m_overrideX, item.m_overrideY};
}

void SetOverride(SMenuItem& item, SPoint point)
{
    item.m_overrideX = int16_t(point.x);
    item.m_overrideY = int16_t(point.y);
}

bool Showing(const SMenuItem& item)
{
    return item.m_enabled && item.m_active;
}

// Draws Graphic + FrameOffset at the point with the background saved, then the overlays.
void DrawSprite(const SRenderTarget& target, SPoint at)
{
    SMenuItem& item = *target.m_item;
    item.m_lastX = int16_t(at.x);
    item.m_lastY = int16_t(at.y);
    SaveAndDrawItemGraphic(target.m_stackIndex, target.m_menuIndex, target.m_itemIndex,
                           int16_t(item.m_graphic + item.m_frameOffset), item.m_graphicArea,
                           int16_t(at.x), int16_t(at.y));
    DrawOverlaysOf(target, item.m_graphic, item.m_graphicArea, 1);
}

// The designed place of the picture shown, in its menu.
SPoint PicturePlace(const SRenderTarget& target)
{
    const SMenuItem& item = *target.m_item;
    const int16_t picture = int16_t(item.m_graphic + item.m_frameOffset);
    if (picture < 0)
        return {};
    int16_t x = 0;
    int16_t y = 0;
    MenuRelativePosition(target.m_entry, picture, item.m_graphicArea, &x, &y);
    return {x, y};
}

// A step when the flag asks for one; true on arrival.
bool TakeStep(SMenuItem& item, SPoint* moved)
{
    *moved = {};
    if (item.m_frozen || item.m_font == 0)
        return false;
    item.m_font = 0;
    SPoint next;
    const SPoint from = Override(item);
    if (!Step(from, TargetOf(item), item.m_attr58, &next))
        return true;
    *moved = {next.x - from.x, next.y - from.y};
    SetOverride(item, next);
    ++item.m_attr39;
    return false;
}

SPoint ItemStart(const SRenderTarget& target)
{
    int16_t x = 0;
    int16_t y = 0;
    ItemPosition(target, &x, &y);
    return {x, y};
}

void RestartTimedTrip(const SRenderTarget& target)
{
    SMenuItem& item = *target.m_item;
    if (item.m_graphic2 > 0)
        SetOverride(item, {kNoTarget, kNoTarget});
    const SPoint start = ItemStart(target);
    const SPoint to = TargetOf(item);
    int16_t speed = std::max(item.m_attr58, kSlowest);
    int32_t steps = item.m_type == kUncountedTrip ? 0 : StepsAtSpeed(start, to, speed);
    const int32_t wanted = int32_t(item.m_state) * item.m_attr63;
    if (item.m_attr63 != -1 && steps < wanted)
    {
        speed = kSearchFrom;
        do
        {
            --speed;
            steps = StepsAtSpeed(start, to, speed);
        } while (steps < wanted && speed > kSlowest);
    }
    item.m_font = 0;
    item.m_attr58 = speed;
    item.m_attr39 = 0;
    item.m_pageLines = int16_t(steps);
    item.m_lineCount = int16_t(wanted);
    item.m_selEnd = 0;
    item.m_aux8 = 0;
    item.m_drawn = 0;
    if (steps < wanted)
        item.m_attr40 = int16_t(steps < 1 ? 0 : wanted / steps);
    else
        item.m_attr40 = int16_t(wanted < 1 ? 0 : steps / wanted);
    SetOverride(item, start);
    const SPoint place = PicturePlace(target);
    item.m_aux1 = int16_t(start.x - place.x);
    item.m_aux2 = int16_t(start.y - place.y);
}

} // namespace

int16_t RenderMovingSprite(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                           int16_t*, int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    if (!Showing(item))
    {
        item.m_lastX = item.m_lastY = kNoTarget;
        return 0;
    }
    if (item.m_drawn)
        return 0;
    SPoint moved;
    if (item.m_aux8 == 0 && TakeStep(item, &moved))
    {
        item.m_active = 0;
        item.m_aux8 = 1;
        *anyDrawn = 1;
        return 1;
    }
    if (item.m_aux8 == 1)
    {
        *anyDrawn = 1;
        RestoreItemBackground(stackIndex, menuIndex, itemIndex);
        if (item.m_attr55 == kNoTarget || item.m_attr56 == kNoTarget)
            return 0;
        SetOverride(item, {kNoTarget, kNoTarget});
        SetOverride(item, ItemStart(target));
        item.m_attr58 = std::max(item.m_attr58, kSlowest);
        item.m_font = 0;
        item.m_attr39 = 0;
        item.m_pageLines = 0;
        item.m_aux8 = 0;
        item.m_drawn = 0;
        item.m_attr40 = 0;
    }
    item.m_drawn = 1;
    *anyDrawn = 1;
    if (item.m_graphic != -1)
        DrawSprite(target, Override(item));
    return 1;
}

int16_t RenderMovingSpriteOffset(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                                 int16_t*, int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    if (!Showing(item) || item.m_drawn)
        return 0;
    SPoint moved;
    if (item.m_aux8 == 0)
    {
        if (TakeStep(item, &moved))
        {
            item.m_active = 0;
            item.m_aux8 = 1;
            item.m_selEnd = 1;
            *anyDrawn = 1;
            return 1;
        }
        item.m_aux1 = int16_t(item.m_aux1 + moved.x);
        item.m_aux2 = int16_t(item.m_aux2 + moved.y);
    }
    if (item.m_aux8 == 1)
    {
        *anyDrawn = 1;
        RestoreItemBackground(stackIndex, menuIndex, itemIndex);
        if (item.m_attr55 == kNoTarget || item.m_attr56 == kNoTarget)
            return 0;
        RestartTimedTrip(target);
    }
    const SPoint place = PicturePlace(target);
    const SPoint at{place.x + item.m_aux1, place.y + item.m_aux2};
    item.m_drawn = 1;
    *anyDrawn = 1;
    DrawSprite(target, at);
    return 1;
}

int16_t RenderAnimatedPicture(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                              int16_t*, int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    if (item.m_drawn)
        return 0;
    const SPoint place = PicturePlace(target);
    const SPoint at{place.x + item.m_aux1, place.y + item.m_aux2};
    item.m_lastX = int16_t(at.x);
    item.m_lastY = int16_t(at.y);
    if (!Showing(item))
        return 0;
    item.m_drawn = 1;
    *anyDrawn = 1;
    if (item.m_graphic != -1)
        DrawSprite(target, at);
    return 1;
}
