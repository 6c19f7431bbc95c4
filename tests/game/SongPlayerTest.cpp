/*
 * Drives a song player against a fake sound port that records the calls and a registry store kept
 * in a file. The fixture first writes which tracks are on, Initialize reads that and prepares the
 * tracks, and Play starts one. The port's EndLast then reports the end of the latest track, which
 * makes the player start the next. The audio settings are shared by pointer, so the tests change
 * volume and mute directly between calls.
 */
#include "game/SongPlayer.h"
#include "core/CoreRegistry.h"
#include "plat/PlatRegistryStore.h"
#include "tests/game/FakeSoundPort.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
constexpr const char* kKey = "Software\\Test\\Music";

struct CMusicFixture
{
    // Folder, store, port and settings are declared before the player, which gets pointers to them
    // and so is destroyed first.
    CTemporaryFolder m_folder;
    CPlatRegistryStore m_store{m_folder.File("registry.reg")};
    CFakeSoundPort m_port;
    CAudioSettings m_audio;
    CSongPlayer m_player;

    // The tracks switched on, by playlist position, before the player starts.
    explicit CMusicFixture(std::set<int32_t> enabled = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
    {
        CCoreRegistry registry(&m_store);
        registry.Open((std::string(kKey) + "\\Options").c_str(), true);
        for (int32_t position = 0; position < CSongPlayer::kPlaylistSize; ++position)
            registry.SetBool(("Song" + std::to_string(position)).c_str(),
                             enabled.count(position) ? 1 : 0);
        registry.Close();
        m_player.Initialize(&m_port, &m_audio, kKey, &m_store);
    }
};
} // namespace

TEST(SongPlayerTest, NothingPlaysAtInitializeAndPlayStartsTheFirstEnabledTrack)
{
    // Positions are not track ids: position 2 holds track 29. All ten tracks are prepared, though
    // just two are on.
    CMusicFixture fixture({2, 5});
    EXPECT_EQ(fixture.m_port.m_prepared.size(), 10u);
    EXPECT_TRUE(fixture.m_port.m_played.empty());
    // Changed after Initialize, so Play must take the volume as it is now: 60 of 100 is 0.6.
    fixture.m_audio.m_musicVolume = 60;
    fixture.m_player.Play();
    ASSERT_EQ(fixture.m_port.PlayedIds(), (std::vector<uint32_t>{29}));
    EXPECT_FLOAT_EQ(fixture.m_port.m_played[0].m_volume, 0.6f);
}

TEST(SongPlayerTest, TrackEndsAdvanceInOrderSkippingOffTracksAndWrapping)
{
    // With positions 0, 3 and 9 on, tracks 30, 32 and 34 play and the order wraps to 30; a lone
    // track follows itself.
    struct CCase
    {
        std::set<int32_t> m_enabled;
        std::vector<uint32_t> m_ids;
    } cases[] = {
        {{0, 3, 9}, {30, 32, 34, 30, 32}},
        {{7}, {27, 27, 27}},
        {{}, {}},
    };
    for (const CCase& c : cases)
    {
        CMusicFixture fixture(c.m_enabled);
        fixture.m_player.Play();
        while (!fixture.m_port.m_played.empty() && fixture.m_port.m_played.size() < c.m_ids.size())
            fixture.m_port.EndLast();
        // Starts one track more than listed, cut off again by the resize below; with no track on
        // it starts none.
        fixture.m_player.Next();
        EXPECT_EQ(fixture.m_port.PlayedIds().size(), c.m_ids.empty() ? 0u : c.m_ids.size() + 1);
        std::vector<uint32_t> ids = fixture.m_port.PlayedIds();
        ids.resize(c.m_ids.size());
        EXPECT_EQ(ids, c.m_ids);
    }
}

TEST(SongPlayerTest, MutedEndStartsNothingAndSwitchingTheCurrentTrackOffSkipsAtOnce)
{
    CMusicFixture fixture;
    fixture.m_player.Play();
    fixture.m_player.SetSongEnabled(30, false);
    EXPECT_EQ(fixture.m_port.PlayedIds(), (std::vector<uint32_t>{30, 31}));
    EXPECT_EQ(fixture.m_port.m_stopped, (std::vector<uint32_t>{1}));
    EXPECT_FALSE(fixture.m_player.IsSongEnabled(30));
    EXPECT_FALSE(fixture.m_player.IsSongEnabled(99));
    fixture.m_audio.m_musicMuted = 1;
    // With the music muted this end is not followed by a new track, so the two Pause calls below
    // have nothing to act on.
    fixture.m_port.EndLast();
    EXPECT_EQ(fixture.m_port.m_played.size(), 2u);
    fixture.m_player.Pause(true);
    fixture.m_player.Pause(false);
    EXPECT_EQ(fixture.m_port.m_paused.size(), 0u);
}

TEST(SongPlayerTest, SeededRandomOrderPlaysOnlyEnabledTracksAndMayRepeat)
{
    CMusicFixture fixture({1, 4});
    fixture.m_player.SetRandomOrder(true);
    // A fixed seed gives the same order in every run, so the repeat expected below does not depend
    // on chance.
    fixture.m_player.SeedRandom(3);
    fixture.m_player.Play();
    bool repeated = false;
    for (int32_t i = 0; i < 40; ++i)
        fixture.m_port.EndLast();
    const std::vector<uint32_t> ids = fixture.m_port.PlayedIds();
    for (size_t i = 0; i < ids.size(); ++i)
    {
        EXPECT_TRUE(ids[i] == 31 || ids[i] == 36) << ids[i];
        repeated = repeated || (i > 0 && ids[i] == ids[i - 1]);
    }
    EXPECT_TRUE(repeated);
}

TEST(SongPlayerTest, PreferencesSurviveARoundTripWithVolumesClamped)
{
    CTemporaryFolder folder;
    CPlatRegistryStore store{folder.File("registry.reg")};
    CFakeSoundPort port;
    {
        CAudioSettings audio;
        CSongPlayer player;
        player.Initialize(&port, &audio, kKey, &store);
        // Set after Initialize, which loads the settings from the store and would replace them.
        audio.m_musicVolume = 35;
        audio.m_effectsMuted = 1;
        player.SetRandomOrder(true);
        player.SetSongEnabled(33, false);
        EXPECT_TRUE(player.Shutdown());
        EXPECT_FALSE(player.Shutdown());
    }
    {
        CCoreRegistry registry(&store);
        registry.Open((std::string(kKey) + "\\Options").c_str(), false);
        // Written between the two players, above the range, to see the next Initialize bring 250
        // down to 100.
        registry.SetDword("EffectsVolume", 250);
        registry.Close();
    }
    CAudioSettings audio;
    CSongPlayer player;
    player.Initialize(&port, &audio, kKey, &store);
    EXPECT_EQ(audio.m_musicVolume, 35);
    EXPECT_EQ(audio.m_effectsVolume, 100);
    EXPECT_EQ(audio.m_effectsMuted, 1);
    EXPECT_EQ(audio.m_musicMuted, 0);
    EXPECT_TRUE(player.IsRandomOrder());
    EXPECT_FALSE(player.IsSongEnabled(33));
    EXPECT_TRUE(player.IsSongEnabled(34));
}

// Options that can be neither read nor written make the start-up say the player failed.
TEST(SongPlayerTest, InitializeFailsWhenItsOptionsCanNeitherBeReadNorWritten)
{
    CTemporaryFolder folder;
    folder.Write("file", "not a folder");
    // The path runs through a plain file, so nothing can be created there. The same player must
    // still start afterwards with a usable store.
    CPlatRegistryStore unwritable{folder.File("file/registry.reg")};
    CPlatRegistryStore store{folder.File("registry.reg")};
    CFakeSoundPort port;
    CAudioSettings audio;
    CSongPlayer player;
    EXPECT_FALSE(player.Initialize(&port, &audio, kKey, &unwritable));
    EXPECT_TRUE(player.Initialize(&port, &audio, kKey, &store)) << "a new key is made";
    EXPECT_TRUE(player.Initialize(&port, &audio, kKey, &store)) << "and read";
}
