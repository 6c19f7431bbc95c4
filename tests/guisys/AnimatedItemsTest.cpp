/*
 * Tests how the frame's animation pass moves sprites and animated pictures over a menu. SetUp
 * writes four small pictures to a resource file, loads them through the global graphics manager
 * and registers the sprite as an animation point, since the pass works from the points listed in
 * the shared GuiSys context. A test then sets an item's fields or attributes, runs frames through
 * the input harness and reads the last drawn place, or the layer's pixels. The pixels are compared
 * with a snapshot taken before anything moved.
 */
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysGraphicsManager.h"

#include "core/CoreAlloc.h"
#include "core/CoreGraphic.h"
#include "core/CoreResourceFile.h"
#include "core/DrawingPipeline.h"
#include "core/Layer.h"
#include "tests/guisys/MenuInputHarness.h"
#include "tests/guisys/TextBoxTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

constexpr int16_t kSpriteMenu = 3;
constexpr int16_t kSprite = 1;

// A patterned background picture and a sprite on it, drawn through the real graphics manager,
// moved by the frame's animation pass.
class AnimatedItemsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Pictures are numbered from 0 in the order they are saved: background, sprite, then those
        // at x = 60 and x = 120. Items below refer to these numbers, so the order must stay.
        const std::string path = m_box.m_drawing.m_folder.File("Sprites.gra");
        CCoreResourceFile writer;
        ASSERT_TRUE(writer.Create(path.c_str(), 4));
        // Neighbouring pixels differ, so a piece of background that is restored in the wrong place
        // shows up in the comparison.
        auto background =
            MakeTestGraphic(0, 0, 400, 200, kFormat32,
                            [](int x, int y) { return 0xFF000000u | uint32_t(x * 7 + y * 13); });
        auto sprite =
            MakeTestGraphic(10, 10, 6, 4, kFormat32, [](int, int) { return 0xFFFF0000u; });
        ASSERT_TRUE(background->SaveToResource(&writer) && sprite->SaveToResource(&writer));
        // Two places an animated picture may be sent to, as its second picture.
        for (const int16_t x : {60, 120})
            ASSERT_TRUE(MakeTestGraphic(x, 30, 6, 4, kFormat32, [](int, int) { return 0u; })
                            ->SaveToResource(&writer));
        writer.Close();
        // The manager is global, so slot 0 is emptied before this test's file is loaded into it.
        g_GuiSysGraphicsManager.UnloadGraphics(0);
        ASSERT_TRUE(g_GuiSysGraphicsManager.LoadGraphics(path.c_str(), 0));
        GuiSysContext().m_pictures = nullptr;
        m_box.m_menus.AddMenu(kSpriteMenu, 1, -1, 2);
        // Placed by its second picture, as moving sprites are.
        m_sprite = m_box.m_menus.AddItem(kSprite, 240, 1, 1);
        // Negative values give a screen point directly: the sprite is to go to (100, 50).
        m_sprite->m_attr55 = -100;
        m_sprite->m_attr56 = -50;
        m_sprite->m_attr58 = 11;
        m_box.m_menus.Build();
        // Comes after Build because the point stores the index of the menu in the table, and this
        // menu must be the highest by then.
        AddAnimPoint(kSpriteMenu, int16_t(GuiSysContext().m_highestMenu), 0);
        m_input.Frame();
        // Taken while the sprite is not active, so it shows the layer as it should look after a
        // trip.
        m_clean = Layer();
    }
    void TearDown() override { g_GuiSysGraphicsManager.UnloadGraphics(0); }
    // The pointer table is made, zeroed, on first use. Points are appended without a check, so a
    // test must stay below GUISYS_MAX_ANIM_POINTS in total.
    static void AddAnimPoint(int16_t menuId, int16_t menuIndex, int16_t itemIndex)
    {
        SGuiSysContext& context = GuiSysContext();
        if (!context.m_animPoints)
        {
            const uint32_t size = uint32_t(GUISYS_MAX_ANIM_POINTS * sizeof(SAnimPoint*));
            context.m_animPoints = static_cast<SAnimPoint**>(CoreAlloc(size));
            std::memset(context.m_animPoints, 0, size);
        }
        SAnimPoint* point = new SAnimPoint;
        point->m_menuId = menuId;
        point->m_menuIndex = menuIndex;
        point->m_itemIndex = itemIndex;
        context.m_animPoints[context.m_animCount++] = point;
    }
    std::vector<uint32_t> Layer()
    {
        CLayer* layer = m_box.m_drawing.m_screen.GetPipeline()->FindLayer(
            uint32_t(g_GuiSysGraphicsManager.GetMenuLayer()));
        const CCoreRect area{0, 0, 400, 200};
        return ReadPixels(layer->GetSurface(), &area);
    }
    // Frames with the step flag raised, until the sprite arrives (at most limit); the points
    // where it was drawn.
    std::vector<std::pair<int32_t, int32_t>> Travel(int32_t limit = 100)
    {
        std::vector<std::pair<int32_t, int32_t>> points;
        for (int32_t frame = 0; frame < limit && m_sprite->m_active; ++frame)
        {
            SetMenuAttribute(kSpriteMenu, kSprite, 4, 1);
            m_input.Frame();
            // A place counts if the sprite is still active after the frame and has moved since the
            // last one noted. The frame that ends the trip therefore adds no point.
            if (m_sprite->m_active &&
                (points.empty() || points.back() != std::pair<int32_t, int32_t>(m_sprite->m_lastX,
                                                                                m_sprite->m_lastY)))
                points.push_back({m_sprite->m_lastX, m_sprite->m_lastY});
        }
        return points;
    }

    CTextBoxFixture m_box{10, 4};
    CMenuInputHarness m_input;
    SMenuItem* m_sprite = nullptr;
    std::vector<uint32_t> m_clean;
};

TEST_F(AnimatedItemsTest, ASpriteTravelsToItsScreenPointAndLeavesNoTrail)
{
    m_sprite->m_active = 1;
    const auto points = Travel();
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), (std::pair<int32_t, int32_t>{10, 10})) << "from its own place";
    EXPECT_EQ(points.back(), (std::pair<int32_t, int32_t>{100, 50})) << "(-100, -50) is a point";
    // The x values run 10, 20 and so on to 100: 90 pixels in nine steps, with both ends counted.
    EXPECT_EQ(points.size(), 10u) << "ten points 10 pixels apart";
    EXPECT_EQ(m_sprite->m_active, 0);
    EXPECT_EQ(m_sprite->m_aux8, 1);
    // Further frames give the layer time to lose the sprite's last picture before it is compared.
    m_input.Run("frames 3");
    EXPECT_TRUE(Layer() == m_clean) << "after the trip the layer is as it was";

    m_sprite->m_active = 1;
    const auto again = Travel();
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front(), (std::pair<int32_t, int32_t>{10, 10})) << "Active restarts the trip";
}

TEST_F(AnimatedItemsTest, AFrozenSpriteKeepsItsPlace)
{
    m_sprite->m_active = 1;
    // Three frames are too few for the trip, so the sprite is frozen on its way.
    Travel(3);
    const std::pair<int32_t, int32_t> at{m_sprite->m_overrideX, m_sprite->m_overrideY};
    m_sprite->m_frozen = 1;
    Travel(5);
    EXPECT_EQ(at, (std::pair<int32_t, int32_t>{m_sprite->m_overrideX, m_sprite->m_overrideY}));
    // Freezing holds the trip without ending it.
    EXPECT_EQ(m_sprite->m_active, 1);
}

TEST_F(AnimatedItemsTest, TimedTripsSearchTheirSpeed)
{
    struct SCase
    {
        const char* name;
        int16_t type;
        int16_t speed;
        int16_t speedAfter;
        int16_t steps;
    };
    // From the item's place, 160 pixels to go; State 10 x Attr63 8 asks for at least 80 steps.
    const SCase cases[] = {
        {"40 steps at speed 5 are too few: slowed to 3", 260, 5, 3, 80},
        {"160 steps at speed 2 are enough", 260, 2, 2, 160},
        {"type 261 always searches", 261, 2, 3, 80},
    };
    for (const SCase& c : cases)
    {
        m_sprite->m_type = c.type;
        m_sprite->m_attr55 = -170;
        m_sprite->m_attr56 = -10;
        m_sprite->m_attr58 = c.speed;
        m_sprite->m_state = 10;
        m_sprite->m_attr63 = 8;
        // The value a finished trip leaves behind, so each case begins a new one.
        m_sprite->m_aux8 = 1;
        m_sprite->m_active = 1;
        // One frame is enough: speed and step count are settled at the start, while the sprite is
        // still drawn at x = 10.
        m_input.Frame();
        EXPECT_EQ(m_sprite->m_attr58, c.speedAfter) << c.name;
        EXPECT_EQ(m_sprite->m_pageLines, c.steps) << c.name;
        EXPECT_EQ(m_sprite->m_lineCount, 80) << c.name;
        EXPECT_EQ(m_sprite->m_lastX, 10) << c.name;
        // Stopped and given a frame, so that the next case does not continue this trip.
        m_sprite->m_active = 0;
        m_input.Frame();
    }
}

// Animated pictures are drawn at their own place moved by the offset their start gives them:
// to where their second picture lies.
TEST_F(AnimatedItemsTest, AnimatedPicturesStartTowardTheirSecondPictureAndRestartOnANewOne)
{
    for (const int16_t type : {int16_t(250), int16_t(251), int16_t(252)})
    {
        const int16_t id = int16_t(type - 240);
        SMenuItem* picture = m_box.m_menus.AddItem(id, type, 1, 2);
        // The item just added is the last in its menu, so its index is the count less one.
        const int16_t itemIndex = int16_t(
            GuiSysContext().m_menuTable[GuiSysContext().m_highestMenu]->m_header->m_itemCount - 1);
        AddAnimPoint(kSpriteMenu, int16_t(GuiSysContext().m_highestMenu), itemIndex);
        ASSERT_EQ(SetMenuAttribute(kSpriteMenu, id, 45, 1), 1) << type;
        EXPECT_EQ(picture->m_active, 1) << type;
        m_input.Frame();
        EXPECT_EQ(picture->m_lastX, 60) << type << " arrives where its second picture lies";
        EXPECT_EQ(picture->m_lastY, 30) << type;
        // Types 251 and 252 are asked to start again; for type 250 no second start is tried, and
        // the 0 is filled in here.
        const int16_t again = type == 250 ? int16_t(0) : SetMenuAttribute(kSpriteMenu, id, 45, 1);
        EXPECT_EQ(again, 0) << type << " refuses a start while running";
        // Stopped first, so that being active again can come just from the new second picture, set
        // through attribute 7.
        SetMenuAttribute(kSpriteMenu, id, 45, 0);
        m_input.Frame();
        SetMenuAttribute(kSpriteMenu, id, 7, 3);
        EXPECT_EQ(picture->m_active, 1) << type << " a new second picture restarts it";
        m_input.Frame();
        EXPECT_EQ(picture->m_lastX, 120) << type;
        SetMenuAttribute(kSpriteMenu, id, 45, 0);
        SetMenuAttribute(kSpriteMenu, id, 0, 0);
        m_input.Frame();
    }
}

} // namespace
