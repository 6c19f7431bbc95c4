/*
 * Checks how the animated character picks a clip for a game event, when that clip may start and
 * when the character stays hidden. A reaction only queues a clip; a later update opens it once the
 * idle cycle has come to its end and the stage reports no effects, and idling then resumes from
 * its first frame. The fixture's stage records what was opened and drawn, and the tests steer it
 * through its clock and its playing and effects flags.
 */
#include "tests/game/CharacterFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(OrvexCharacterTest, AQueuedClipWaitsForTheLastIdleFrameAndTheBoardEffects)
{
    CCharacterFixture fixture;
    fixture.ShowAndSettle();
    EXPECT_EQ(fixture.m_stage.m_opened, (std::vector<std::string>{"open0.bik"}));
    fixture.Advance(80);
    fixture.m_character.PlayReaction11();
    // A second reaction that arrives before the first has started takes its place, so score9.bik
    // is the clip opened last below and nothing stays pending.
    fixture.m_character.PlayReaction9();
    fixture.m_stage.m_effects = true;
    fixture.Advance(150);
    EXPECT_EQ(fixture.m_stage.m_opened.size(), 1u);
    fixture.Advance(100);
    EXPECT_EQ(fixture.m_stage.m_opened.size(), 1u) << "the effects still run";
    fixture.m_stage.m_effects = false;
    // The end of the effects is not enough by itself. The idle cycle must also run out, so the
    // clip opens on the second step of 150 and not on this one.
    fixture.Advance(150);
    EXPECT_EQ(fixture.m_stage.m_opened.size(), 1u) << "mid-cycle";
    fixture.Advance(150);
    EXPECT_EQ(fixture.m_stage.m_opened.back(), "score9.bik");
    EXPECT_FALSE(fixture.m_character.IsPending());
    // Clearing the flag stands for the end of the clip. The drawn list is emptied with it, so the
    // check sees just the idle frames that follow, starting again at 0.
    fixture.m_stage.m_playing = false;
    fixture.m_stage.m_drawn.clear();
    fixture.Advance(10);
    fixture.Advance(80);
    EXPECT_EQ(fixture.m_stage.m_drawn, (std::vector<int32_t>{0, 1}));
}

TEST(OrvexCharacterTest, OptionOffOrNetworkGameKeepsItHidden)
{
    CCharacterFixture off(false);
    off.m_character.SetCharacterEnabled(true, false);
    EXPECT_FALSE(off.m_character.IsShown());
    EXPECT_FALSE(off.m_character.HasIdleFrames());
    EXPECT_FALSE(off.m_stage.m_layerShown);

    // Here the option is on, and the second argument, the network flag, hides the character. A
    // reaction asked for while it is hidden is dropped.
    CCharacterFixture network;
    network.m_character.SetCharacterEnabled(true, true);
    EXPECT_FALSE(network.m_character.IsShown());
    network.m_character.PlayLetterAnimation('q');
    EXPECT_FALSE(network.m_character.IsPending());
}

TEST(OrvexCharacterTest, ReactionsAddressTheirClips)
{
    CCharacterFixture fixture;
    fixture.ShowAndSettle();
    struct CCase
    {
        int32_t m_score, m_reference;
        std::vector<std::string> m_clips;
    } buckets[] = {
        {100, 100, {"enc9.bik"}},
        {99, 100, {"enc8.bik", "enc3.bik", "enc7.bik"}},
        {19, 100, {"enc4.bik"}},
        {50, 0, {""}},
    };
    for (const CCase& c : buckets)
        for (int32_t draw = 0; draw < 6; ++draw)
        {
            fixture.m_character.ReactToEvent(false, false, false, false, 0, 0);
            fixture.m_character.UpdateCharacter();
            COrvexCharacter& character = fixture.m_character;
            // The long clock jump, the updates and the cleared playing flag run out a clip left
            // from the draw before, so the name read below comes from this draw.
            fixture.m_stage.m_now += 10000;
            character.UpdateCharacter();
            fixture.m_stage.m_playing = false;
            character.UpdateCharacter();
            character.ReactToEvent(false, false, false, false, c.m_score, c.m_reference);
            const std::string queued = fixture.Queued();
            // Several clips can answer one score, so only membership is checked; six draws at 99
            // of 100 need not show all three names.
            EXPECT_NE(std::find(c.m_clips.begin(), c.m_clips.end(), queued), c.m_clips.end())
                << c.m_score << "/" << c.m_reference << " queued " << queued;
        }
    struct CChallenge
    {
        bool m_human, m_succeeded;
        const char* m_clip;
    } challenges[] = {
        {true, true, "score7.bik"},
        {true, false, "score8.bik"},
        {false, true, "score6.bik"},
    };
    for (const CChallenge& c : challenges)
    {
        fixture.m_character.ReactToChallenge(c.m_human, c.m_succeeded);
        EXPECT_EQ(fixture.Queued(), c.m_clip);
    }
    fixture.m_character.ReactToEvent(false, true, false, false, 0, 0);
    EXPECT_EQ(fixture.Queued(), "score12.bik");
    fixture.m_character.ReactToEvent(false, false, true, false, 0, 0);
    EXPECT_EQ(fixture.Queued(), "defeat0.bik");
    fixture.m_character.PlayLetterAnimation('e');
    EXPECT_EQ(fixture.Queued(), "letter_e.bik");
}

TEST(OrvexCharacterTest, RatingClassesAndAComputerMoveBetweenTheLimitsQueueNothing)
{
    // The tested limits belong to the lower class: 1420 is still class 0 and 1421 is class 1,
    // while 2060 is class 3 and 2061 class 4.
    const std::pair<int32_t, int32_t> classes[] = {{1420, 0}, {1421, 1}, {1540, 1},
                                                   {1820, 2}, {2060, 3}, {2061, 4}};
    for (auto [rating, expected] : classes)
        EXPECT_EQ(COrvexCharacter::RatingClass(rating), expected) << rating;

    // The 40 on the seventh line comes back from GetLevel(7, 0), so rows count from 1 and columns
    // from 0.
    CCharacterFixture fixture(true, "0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n"
                                    "5 0 0 0 0\n40\n");
    fixture.ShowAndSettle();
    EXPECT_EQ(fixture.m_character.GetLevel(7, 0), 40);
    EXPECT_EQ(fixture.m_character.GetLevel(16, 3), 0) << "a short file gives 0";
    fixture.m_character.ReactToMove(false, 20, 1500, false, 0);
    EXPECT_FALSE(fixture.m_character.IsPending()) << "no angry or mocking clips in this set";
    // Score and rating are the same as in the call above; the two flags alone turn no reaction
    // into score4.bik.
    fixture.m_character.ReactToMove(true, 20, 1500, true, 0);
    EXPECT_EQ(fixture.Queued(), "score4.bik");
}

TEST(OrvexCharacterTest, LoaderDropsClipsBeforeATagAndPastTheSets)
{
    CTemporaryFolder folder;
    std::string text = "stray.bik\nORVEX_EMOTION_IDLE\nidle.bik\n";
    // With the set before the loop this makes nine sets, each holding a single idle clip.
    for (int32_t set = 1; set < 9; ++set)
        text += "NEXT_BACKGROUND\nORVEX_EMOTION_IDLE\nidle" + std::to_string(set) + ".bik\n";
    folder.Write("names.dat", text);
    COrvexCharacter character(true, 100);
    ASSERT_TRUE(character.LoadCharacterFileNames(folder.File("names.dat").c_str()));
    // The stray name stands before any emotion tag and takes no index, so clip 0 is idle.bik.
    EXPECT_STREQ(character.GetClipName(0, 0), "idle.bik");
    EXPECT_STREQ(character.GetClipName(0, 6), "idle6.bik");
    EXPECT_EQ(character.GetFirstClip(0, ORVEX_EMOTION_LETTER), -1);
    EXPECT_FALSE(character.LoadCharacterFileNames(folder.File("missing.dat").c_str()));
}
