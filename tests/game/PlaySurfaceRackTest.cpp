// The rack, the cursor and the tile set on the built art: sorts, placement of tiles, shuffles,
// drags that never lose or stack a tile, exchanges, the animation's path on a fake clock, and
// the carried tile's redraw rule.

#include "core/CoreGraphic.h"
#include "core/DrawingPipeline.h"
#include "core/Layer.h"
#include "game/BoardGeometry.h"
#include "game/GenericData.h"
#include "tests/game/PlaySurfaceFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <algorithm>
#include <filesystem>
#include <random>

using namespace BoardGeometry;

namespace
{
class RackTest : public CPlaySurfaceTest
{
protected:
    void SetUp() override
    {
        CPlaySurfaceTest::SetUp();
        MakeSurface();
        m_rack->Seed(7);
    }
    void FinishAnimation()
    {
        m_clock += uint32_t(g_GenericData.m_rackAnimationMs);
        Frame(At(0, 0));
    }
    static std::string Sorted(std::string text)
    {
        text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
        std::sort(text.begin(), text.end());
        return text;
    }
    // The screen point over a slot while the rack is lowered.
    static int32_t SlotX(int32_t slot) { return RACK_X + RACK_PITCH * slot + 20; }
    static constexpr int32_t kSlotY = RACK_Y + 20;
};

TEST_F(RackTest, SortModes)
{
    struct CCase
    {
        int32_t mode;
        const char* tiles;
        const char* sorted;
    };
    const CCase cases[] = {
        {0, "zb{aqe", ".abeqz{.."}, {1, "zb{aqe", ".{zqeba.."},
        {2, "zb{aqe", ".{aebzq.."}, {3, "zb{aqe", ".zqbae{.."},
        {4, "zb{aqe", ".ae{bqz.."}, {5, "zb{aqe", ".zqb{ea.."},
        {0, "eabe", ".abee...."},   {0, "ggfedcba", ".abcdefgg"},
        {2, "daeb", ".aedb...."}, // equal values keep their order: a before e
    };
    for (const CCase& c : cases)
    {
        // From the order given: the same tiles again would keep the last case's order.
        m_rack->Clear();
        m_rack->SetTiles(c.tiles);
        m_rack->SetSortMode(c.mode);
        m_rack->Sort();
        ASSERT_EQ(m_rack->GetState(), CRack::RACK_ANIMATING) << c.tiles;
        FinishAnimation();
        std::string expected = c.sorted;
        // Sorting starts the tiles at slot 1 unless all nine are full.
        EXPECT_EQ(m_rack->SlotText().substr(0, 9), expected) << "mode " << c.mode << " " << c.tiles;
    }
}

TEST_F(RackTest, SetTilesCentresAndCaps)
{
    m_rack->SetTiles("abcdefg");
    EXPECT_EQ(m_rack->SlotText(), ".abcdefg.");
    m_rack->SetTiles("abcdefgh");
    EXPECT_EQ(m_rack->SlotText(), "abcdefgh.");
    m_rack->SetTiles("abcdefghij");
    EXPECT_EQ(m_rack->SlotText(), "abcdefgh.") << "letters past eight are ignored";
    m_rack->SetTiles("a?");
    EXPECT_EQ(m_rack->SlotText(), "...a{....");
    EXPECT_EQ(m_rack->CountTiles(), 2);
}

// The position comes again after the other seats' moves: the tiles the player arranged stay
// where they were put, and only other tiles are laid out anew.
TEST_F(RackTest, SetTilesWithTheTilesShownKeepsTheirArrangement)
{
    struct SCase
    {
        const char* name;
        const char* given;
        const char* slots;
    };
    const SCase cases[] = {
        {"the same tiles", "fedcba?", ".{fedcba."},
        {"one tile other", "abcd?eg", ".abcd{eg."},
        {"one tile fewer", "abcd?e", ".abcd{e.."},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_rack->SetTiles("abcd?ef");
        m_rack->SetSortMode(1);
        m_rack->Sort();
        FinishAnimation();
        ASSERT_EQ(m_rack->SlotText(), ".{fedcba.");
        m_rack->SetTiles("abcd?ef");
        ASSERT_EQ(m_rack->SlotText(), ".{fedcba.");
        m_rack->SetTiles(c.given);
        EXPECT_EQ(m_rack->SlotText(), c.slots);
    }
}

TEST_F(RackTest, AddTileFillsFromSlotOneThenSlotZero)
{
    m_rack->SetTiles("abcdefgh");
    EXPECT_TRUE(m_rack->AddTile('?'));
    EXPECT_EQ(m_rack->SlotText(), "abcdefgh{");
    EXPECT_FALSE(m_rack->AddTile('z'));
    m_rack->SetTiles("bcdefgh");
    EXPECT_TRUE(m_rack->RemoveTile('b'));
    EXPECT_FALSE(m_rack->RemoveTile('q'));
    EXPECT_TRUE(m_rack->AddTile('x'));
    EXPECT_EQ(m_rack->SlotText(), ".xcdefgh.");
}

TEST_F(RackTest, ShufflesOfOneTwoAndEqualTiles)
{
    m_rack->SetTiles("a");
    m_rack->Shuffle();
    EXPECT_EQ(m_rack->GetState(), CRack::RACK_IDLE);
    EXPECT_TRUE(m_sounds.empty());
    m_rack->SetTiles("ab");
    m_rack->Shuffle();
    EXPECT_EQ(m_sounds, std::vector<std::string>{"ShuffleTiles"});
    FinishAnimation();
    EXPECT_EQ(m_rack->SlotText(), ".ba......");
    // Equal letters: the slots' order changes even though the text may not.
    m_rack->SetTiles("eee");
    m_rack->Shuffle();
    FinishAnimation();
    EXPECT_EQ(m_rack->SlotText(), ".eee.....");
    m_rack->SetTiles("abcdefg");
    m_rack->Shuffle();
    FinishAnimation();
    EXPECT_EQ(Sorted(m_rack->SlotText()), "abcdefg");
}

TEST_F(RackTest, TilesArrivingDuringAnAnimationAreNeitherLostNorDoubled)
{
    m_rack->SetTiles("abcdef");
    m_rack->Shuffle();
    ASSERT_EQ(m_rack->GetState(), CRack::RACK_ANIMATING);
    EXPECT_TRUE(m_rack->AddTile('z'));
    EXPECT_EQ(m_rack->GetState(), CRack::RACK_IDLE);
    EXPECT_EQ(Sorted(m_rack->SlotText()), "abcdefz");
    m_rack->Sort();
    m_rack->SetTiles("xy");
    EXPECT_EQ(m_rack->SlotText(), "...xy....");
}

TEST_F(RackTest, TheAnimationAcceleratesTowardsTheNewPlaces)
{
    g_GenericData.m_rackAnimationMs = 400;
    m_rack->SetTiles("ba");
    m_rack->SetSortMode(0);
    m_rack->Sort();
    // "b" at slot 3 goes to slot 2, "a" at slot 4 to slot 1; half way in time is a quarter
    // of the way.
    EXPECT_EQ(m_rack->GetTarget(3), -RACK_PITCH);
    EXPECT_EQ(m_rack->GetTarget(4), -3 * RACK_PITCH);
    EXPECT_EQ(m_rack->AnimatedX(3, 0), 3 * RACK_PITCH);
    EXPECT_EQ(m_rack->AnimatedX(3, 200), 3 * RACK_PITCH - RACK_PITCH / 4);
    EXPECT_EQ(m_rack->AnimatedX(4, 200), 4 * RACK_PITCH - 3 * RACK_PITCH / 4);
    m_clock += 399;
    Frame(At(0, 0));
    EXPECT_EQ(m_rack->GetState(), CRack::RACK_ANIMATING);
    m_clock += 1;
    Frame(At(0, 0));
    EXPECT_EQ(m_rack->GetState(), CRack::RACK_IDLE);
    EXPECT_EQ(m_rack->SlotText(), ".ab......");
}

// Tiles drawn between the slots, by a shuffle on its way or by a drag, leave nothing behind
// once they have gone: the rack area looks as it did before the tiles came.
TEST_F(RackTest, MovedTilesLeaveNoStreaksInTheEmptySlots)
{
    g_GenericData.m_rackAnimationMs = 400;
    const CCoreRect area{RACK_X, RACK_Y, RACK_X + RACK_WIDTH, RACK_Y + RACK_HEIGHT};
    const std::vector<uint32_t> empty = Composed(area);
    for (const bool dragged : {false, true})
    {
        SCOPED_TRACE(dragged ? "dragged" : "shuffled");
        m_rack->SetTiles("abcdef");
        if (dragged)
        {
            CPlaySurface::CInput press = At(SlotX(3), kSlotY);
            press.rightDown = true;
            Frame(press);
            for (int32_t x = SlotX(3); x < SlotX(8); x += 7)
                Frame(At(x, kSlotY));
            CPlaySurface::CInput release = At(SlotX(8), kSlotY);
            release.rightUp = true;
            Frame(release);
        }
        else
        {
            m_rack->Shuffle();
            for (int32_t step = 0; step < 4; ++step)
            {
                m_clock += 90;
                Frame(At(0, 0));
            }
            FinishAnimation();
        }
        ASSERT_EQ(m_rack->GetState(), CRack::RACK_IDLE);
        MoveMouse(0, 0);
        for (char letter : std::string("abcdef"))
            EXPECT_TRUE(m_rack->RemoveTile(letter)) << letter;
        EXPECT_TRUE(Composed(area) == empty);
    }
}

TEST_F(RackTest, RandomDragsKeepEveryTileInASlotOfItsOwn)
{
    std::mt19937 random(11);
    for (int32_t run = 0; run < 40; ++run)
    {
        std::string tiles = "abcdefgh";
        tiles.resize(size_t(1 + random() % 8));
        m_rack->SetTiles(tiles.c_str());
        const std::string before = m_rack->SlotText();
        int32_t grabbed = 0;
        while (before[size_t(grabbed)] == '.')
            ++grabbed;
        grabbed += int32_t(random() % tiles.size());
        while (before[size_t(grabbed)] == '.')
            --grabbed;
        CPlaySurface::CInput press = At(SlotX(grabbed), kSlotY);
        press.rightDown = true;
        Frame(press);
        ASSERT_EQ(m_rack->GetState(), CRack::RACK_DRAGGING);
        int32_t x = SlotX(grabbed);
        for (int32_t step = 0; step < 12; ++step)
        {
            x += int32_t(random() % 301) - 150;
            Frame(At(x, kSlotY));
            for (int32_t k = 1; k < m_rack->GetDragCount(); ++k)
                ASSERT_GE(m_rack->GetDragX(k) - m_rack->GetDragX(k - 1), RACK_PITCH);
        }
        CPlaySurface::CInput release = At(x, kSlotY);
        release.rightUp = true;
        Frame(release);
        ASSERT_EQ(m_rack->GetState(), CRack::RACK_IDLE);
        EXPECT_EQ(Sorted(m_rack->SlotText()), Sorted(tiles)) << "run " << run;
    }
}

TEST_F(RackTest, ATileTakenDuringADragIsNotLaidBackWhenTheDragEnds)
{
    m_rack->SetTiles("abc");
    CPlaySurface::CInput press = At(SlotX(3), kSlotY);
    press.rightDown = true;
    Frame(press);
    Frame(At(SlotX(3) + 2 * RACK_PITCH, kSlotY));
    ASSERT_EQ(m_rack->GetState(), CRack::RACK_DRAGGING);
    // A letter typed on the board meanwhile takes its tile from the rack.
    ASSERT_TRUE(m_rack->RemoveTile('b'));
    EXPECT_EQ(m_rack->GetState(), CRack::RACK_IDLE);
    CPlaySurface::CInput release = At(SlotX(5), kSlotY);
    release.rightUp = true;
    Frame(release);
    EXPECT_EQ(m_rack->CountTiles(), 2);
    EXPECT_EQ(Sorted(m_rack->SlotText()), "ac");
}

TEST_F(RackTest, TheSlotUnderAPointEndsAtTheLastSlotsLastPixel)
{
    const int32_t pastLast = 36 + RACK_PITCH * (4 + kRackSlots);
    const struct
    {
        int32_t x;
        int32_t slot;
    } points[] = {{35, -1}, {36 + 4 * RACK_PITCH, 0}, {pastLast - 1, 8}, {pastLast, -1}};
    for (const auto& point : points)
        EXPECT_EQ(m_rack->SlotAt(point.x, kSlotY), point.slot) << "x " << point.x;
    // A click just past the rack with a tile in hand changes nothing.
    m_rack->SetTiles("abcdefgh");
    m_cursor->SetHeldTile('z');
    const std::string before = m_rack->SlotText();
    CPlaySurface::CInput click = At(pastLast, kSlotY);
    click.leftDown = true;
    Frame(click);
    EXPECT_EQ(m_rack->SlotText(), before);
    EXPECT_EQ(m_cursor->GetHeldTile(), 'z');
    m_cursor->SetHeldTile(0);
}

TEST_F(RackTest, DraggingTheLeftmostTileFarRightPushesTheOthersToSlotEight)
{
    m_rack->SetTiles("abc");
    CPlaySurface::CInput press = At(SlotX(3), kSlotY);
    press.rightDown = true;
    Frame(press);
    Frame(At(SlotX(3) + 1000, kSlotY));
    CPlaySurface::CInput release = At(SlotX(3) + 1000, kSlotY);
    release.rightUp = true;
    Frame(release);
    EXPECT_EQ(m_rack->SlotText(), "......abc");
}

TEST_F(RackTest, ExchangeWritesABlankAsAQuestionMarkAndCancelGivesItBack)
{
    m_rack->SetTiles("a?b");
    m_rack->BeginExchange();
    m_rack->ClickSlot(4);
    m_rack->ClickSlot(3);
    EXPECT_STREQ(m_rack->GetExchangeLetters(), "?a");
    EXPECT_EQ(m_rack->SlotText(), ".....b...");
    m_rack->CancelExchange();
    EXPECT_FALSE(m_rack->IsExchangeMode());
    EXPECT_TRUE(m_rack->Contains('{'));
    EXPECT_TRUE(m_rack->Contains('a'));
    EXPECT_EQ(m_rack->CountTiles(), 3);
}

TEST_F(RackTest, TilesChosenForAnExchangeStayMarkedInTheirSlotsUntilItEnds)
{
    // An opaque strip under the rack, as the game bar is in the game, so that an emptied slot
    // shows it again.
    CDrawingPipeline* pipeline = m_screen->GetPipeline();
    const uint32_t bar = pipeline->AddLayerBottom(RACK_X, RACK_Y, RACK_WIDTH, RACK_HEIGHT, 4, 0);
    const CCoreRect whole{0, 0, RACK_WIDTH, RACK_HEIGHT};
    pipeline->FillRect(bar, &whole, 0xFF405060);
    const auto column = [this](int32_t slot)
    {
        const int32_t left = RACK_X + RACK_PITCH * slot;
        return Composed({left, RACK_Y, left + RACK_TILE_WIDTH, RACK_Y + RACK_HEIGHT});
    };
    const std::vector<uint32_t> empty = column(3);
    for (const bool commit : {true, false})
    {
        m_rack->SetTiles("abc");
        const std::vector<uint32_t> plain = column(3);
        ASSERT_NE(plain, empty);
        m_rack->BeginExchange();
        CPlaySurface::CInput click = At(SlotX(3), kSlotY);
        click.leftDown = true;
        Frame(click);
        // The pointer leaves the rack so that only the tiles are compared.
        Frame(At(20, 20));
        EXPECT_EQ(m_rack->SlotText(), "....bc...");
        EXPECT_EQ(m_rack->GetExchangeSlot(3), 'a');
        const std::vector<uint32_t> chosen = column(3);
        EXPECT_NE(chosen, empty) << "the chosen tile vanished";
        EXPECT_NE(chosen, plain) << "the chosen tile is not marked";
        if (commit)
            m_rack->CommitExchange();
        else
            m_rack->CancelExchange();
        EXPECT_EQ(m_rack->GetExchangeSlot(3), 0);
        // A made exchange takes the tile away; a cancelled one puts it in the first free slot.
        EXPECT_EQ(m_rack->SlotText(), commit ? "....bc..." : ".a..bc...");
        Frame(At(20, 20));
        EXPECT_EQ(column(3), empty) << (commit ? "commit" : "cancel");
    }
}

TEST_F(RackTest, ClicksTradeTilesWithTheCursor)
{
    m_rack->SetTiles("ab");
    CPlaySurface::CInput click = At(SlotX(3), kSlotY);
    click.leftDown = true;
    Frame(click);
    EXPECT_EQ(m_cursor->GetHeldTile(), 'a');
    EXPECT_EQ(m_sounds.back(), "PickupTileFromRack");
    EXPECT_EQ(m_cursor->GetWidth(), CURSOR_SIZE) << "off the board the rack picture";
    // A right click off the slots drops the carried tile into the first free slot from 1.
    CPlaySurface::CInput right = At(20, 20);
    right.rightDown = true;
    Frame(right);
    EXPECT_EQ(m_cursor->GetHeldTile(), 0);
    EXPECT_EQ(m_rack->SlotText(), ".a..b....");
    EXPECT_EQ(m_sounds.back(), "PlaceTileOnRack");
}

// The probe: a pixel of a colour no picture has, put into the cursor's layer through the
// pipeline at the layer's top-left corner. A redraw erases and draws that corner again; a
// mere move carries the pixel along, so the composed screen shows it at the layer's new place.
TEST_F(RackTest, TheCarriedTileIsRedrawnOnlyWhenItsCellChanges)
{
    CDrawingPipeline* pipeline = m_screen->GetPipeline();
    const auto probeAtCorner = [&]
    {
        const CCoreRect layer =
            pipeline->FindLayer(uint32_t(m_cursor->GetLayer()))->GetScreenRect();
        return Composed({layer.left, layer.top, layer.left + 1, layer.top + 1})[0];
    };
    const auto markCorner = [&]
    {
        const CCoreRect dot{0, 0, 1, 1};
        pipeline->FillRect(uint32_t(m_cursor->GetLayer()), &dot, 0xFFFF00FF);
        return probeAtCorner();
    };
    m_rack->SetTiles("q");
    m_rack->ClickSlot(4);
    ASSERT_EQ(m_cursor->GetHeldTile(), 'q');
    int32_t x = 0, y = 0;
    m_board->UpdateNeighbourFlags();
    CellCentre(2, 2, &x, &y);
    MoveMouse(x, y);
    CCoreRect zone;
    m_tileSet->GetCellRect(&zone, 2, 2);
    EXPECT_EQ(m_cursor->GetWidth(), zone.right - zone.left);
    const struct
    {
        const char* step;
        int32_t row, col; // -1: (x, y) as given
        int32_t x, y;
        bool redrawn;
    } steps[] = {
        {"within one cell", 2, 2, 3, 2, false},
        {"into the next cell", 2, 3, 0, 0, true},
        {"off the board", -1, -1, 40, 300, true},
        {"off the board again", -1, -1, 45, 305, false},
    };
    for (const auto& step : steps)
    {
        const uint32_t marker = markCorner();
        if (step.row >= 0)
            CellCentre(step.row, step.col, &x, &y);
        MoveMouse(step.row >= 0 ? x + step.x : step.x, step.row >= 0 ? y + step.y : step.y);
        EXPECT_EQ(probeAtCorner() != marker, step.redrawn) << step.step;
    }
    EXPECT_EQ(m_cursor->GetWidth(), CURSOR_SIZE);
    m_cursor->Hide();
    EXPECT_EQ(m_cursor->GetHeldTile(), 0);
    EXPECT_TRUE(m_rack->Contains('q')) << "Hide gives the carried tile back";
}

// Every picture file of the program but "GB.gra": the tile set does not load.
TEST_F(RackTest, TheTileSetDoesNotLoadWithoutTheEarlierTurnsTiles)
{
    CTemporaryFolder program, home;
    const std::filesystem::path graphics = std::filesystem::path(LEXAVANT_PROGRAM_DIR) / "Graphics";
    std::filesystem::create_directories(program.File("Graphics"));
    for (const auto& entry : std::filesystem::directory_iterator(graphics))
        if (entry.path().filename() != "GB.gra")
            std::filesystem::create_symlink(
                entry.path(), program.File("Graphics/" + entry.path().filename().string()));
    CMovedFolders moved(program.Path(), home.Path());
    EXPECT_FALSE(CTileSet(&m_surface).Load());
    std::filesystem::create_symlink(graphics / "GB.gra", program.File("Graphics/GB.gra"));
    EXPECT_TRUE(CTileSet(&m_surface).Load()) << "with it the same folder loads";
}

TEST_F(RackTest, TileSetEntriesAndZones)
{
    // A blank without its letter is code 26; rack entries 2k+1 on the rack, 2k carried.
    EXPECT_EQ(CTileSet::CodeIndex('{'), 26);
    EXPECT_EQ(CTileSet::CodeIndex('A'), 0);
    EXPECT_EQ(CTileSet::CodeIndex('|'), -1);
    EXPECT_EQ(CTileSet::CodeIndex('0'), -1);
    EXPECT_EQ(m_tileSet->MakeTileGraphic(false, false, '5', 0, 0), nullptr);
    std::unique_ptr<CCoreGraphic> unchosen = m_tileSet->MakeTileGraphic(false, true, '{', 3, 4);
    ASSERT_NE(unchosen, nullptr);
    EXPECT_EQ(unchosen->GetHeader().x, FLAT_TILE_OFFSET);
    ASSERT_NE(m_tileSet->RackPicture(2 * 26 + 1), nullptr);
    for (int32_t row = 0; row < 15; ++row)
        for (int32_t col = 0; col < 15; ++col)
        {
            CCoreRect rect, zone;
            m_tileSet->GetCellRect(&rect, row, col);
            m_tileSet->GetCellRect(&zone, (row / 5) * 5, (col / 5) * 5);
            EXPECT_EQ(rect.left, zone.left);
            EXPECT_EQ(rect.bottom, zone.bottom);
        }
}

TEST_F(RackTest, ARackAndACarriedTileLookAsTheirGoldens)
{
    m_rack->SetTiles("quiz?es");
    CPlaySurface::CInput click = At(SlotX(1), kSlotY);
    click.leftDown = true;
    Frame(click);
    int32_t x = 0, y = 0;
    CellCentre(7, 7, &x, &y);
    MoveMouse(x, y);
    ExpectGolden("rack", {RACK_X, RACK_Y, RACK_X + RACK_WIDTH, RACK_Y + RACK_HEIGHT});
    ExpectGolden("carried-tile", {x - 30, y - 30, x + 30, y + 30});
}
} // namespace
