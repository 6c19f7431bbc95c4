/*
 * Runs the global g_CDAudio against a fake drive whose plays and log the tests read and whose
 * failures they set. Drives() fills in the fake's devices and then calls InitCDAudio. A play does
 * not end by itself here: a test sends the drive's notification through Ended(), and that call is
 * what takes a play list or a shuffle on to its next track. The tests share g_CDAudio, so TearDown
 * closes it to give the next one a fresh start.
 */
#include "core/CoreCD.h"

#include "tests/core/CoreTestSupport.h"
#include "tests/core/FakeCdAudio.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace
{
using STrack = CFakeCdAudio::STrack;

// Only compared, never used as a window.
CoreWindowHandle const WINDOW = reinterpret_cast<CoreWindowHandle>(uintptr_t{0x1000});

class CDAudio : public testing::Test
{
protected:
    void TearDown() override { g_CDAudio.CloseAll(); }

    // Device 1 holds a disc of the tracks; device 2, when asked for, has no disc.
    void Drives(std::vector<STrack> tracks, bool second = false)
    {
        m_fake.m_devices.push_back({"cdaudio", "Fake Drive 1", true, std::move(tracks)});
        if (second)
            m_fake.m_devices.push_back({"cdaudio2", "Fake Drive 2", false, {}});
        // The devices have to be in the fake first, as InitCDAudio reads their track tables.
        // Whatever it played or logged is then cleared, so a test counts its own calls.
        ASSERT_EQ(InitCDAudio(WINDOW), CORE_CD_OK);
        m_fake.m_plays.clear();
        m_fake.m_log.clear();
    }

    // The end of the current play, as the drive notifies it.
    bool Ended(uintptr_t how = PLAT_CD_NOTIFY_SUCCESSFUL)
    {
        // The id is that of the first fake device, so Ended speaks for the tests' device 1.
        return CDAudioNotify(WINDOW, PLAT_MM_MCINOTIFY, how, CFakeCdAudio::IdOf(0));
    }

    // The fields are minutes, seconds and whether the track is audio, so each track lasts 3:00.
    std::vector<STrack> AllAudio(size_t count)
    {
        return std::vector<STrack>(count, STrack{3, 0, true});
    }

    CCapturedDebugOutput m_output;
    // TearDown runs before the members are destroyed, so CloseAll still finds the fake in place.
    CFakeCdAudio m_fake;
};
} // namespace

TEST_F(CDAudio, WithoutADriveInitFailsAndSaysSo)
{
    PlatSetCdAudioProvider(nullptr);
    EXPECT_EQ(InitCDAudio(WINDOW), CORE_CD_NO_DEVICES);
    EXPECT_FALSE(g_CDAudio.IsInitialised());
    EXPECT_EQ(m_output.m_text, "No CD-ROM devices present.\n");
    EXPECT_EQ(g_CDAudio.PlayTrack(1, 1), CORE_CD_NOT_INITIALISED);
    EXPECT_EQ(g_CDAudio.PlayFromPlayList(1, -1), CORE_CD_NOT_INITIALISED);
    EXPECT_EQ(g_CDAudio.PlayShuffled(1, false), CORE_CD_NOT_INITIALISED);
}

TEST_F(CDAudio, InitReadsEveryDevicesTrackTableAndLeavesTheDrivesStoppedAndClosed)
{
    Drives({{3, 25, true}, {10, 0, false}, {4, 5, true}}, true);
    EXPECT_TRUE(g_CDAudio.IsInitialised());
    EXPECT_EQ(g_CDAudio.GetDevices().GetCount(), 2);
    const CCoreCDDevice* first = g_CDAudio.FindDevice(1);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->m_name, "cdaudio");
    EXPECT_STREQ(first->m_product, "Fake Drive 1");
    EXPECT_EQ(first->m_mediaPresent, 1u);
    CCoreCDTrackList* tracks = g_CDAudio.GetTrackList(1);
    ASSERT_EQ(tracks->GetCount(), 3);
    // Lengths are minutes times 60 plus seconds: 3:25 is 205, 10:00 is 600 and 4:05 is 245.
    const uint32_t lengths[] = {205, 600, 245};
    const uint32_t audio[] = {1, 0, 1};
    int32_t i = 0;
    for (CCoreListNode* node = tracks->GetHead(); node; node = node->m_next, ++i)
    {
        const auto* track = reinterpret_cast<const CCoreCDTrack*>(node->m_data);
        EXPECT_EQ(node->m_tag, static_cast<uint32_t>(i + 1));
        EXPECT_EQ(track->m_number, static_cast<uint32_t>(i + 1));
        EXPECT_EQ(track->m_lengthSeconds, lengths[i]);
        EXPECT_EQ(track->m_audio, audio[i]);
        EXPECT_EQ(track->m_played, 0u);
    }
    EXPECT_EQ(g_CDAudio.FindDevice(2)->m_mediaPresent, 0u);
    EXPECT_EQ(g_CDAudio.GetTrackList(2)->GetCount(), 0) << "a drive without a disc has no tracks";
    EXPECT_FALSE(m_fake.AnyOpen());
    EXPECT_EQ(g_CDAudio.PlayTrack(2, 1), CORE_CD_INVALID_TRACK) << "and plays nothing";
    EXPECT_TRUE(m_fake.m_plays.empty());
}

TEST_F(CDAudio, PlayTrackPlaysOneAudioTrackToItsEnd)
{
    Drives({{3, 25, true}, {10, 0, false}, {4, 5, true}, {1, 2, true}});
    // Four tracks put 5 out of range, and 2 is the data track; neither may reach the drive, as the
    // empty play record shows.
    EXPECT_EQ(g_CDAudio.PlayTrack(1, 5), CORE_CD_INVALID_TRACK);
    EXPECT_EQ(g_CDAudio.PlayTrack(1, 2), CORE_CD_NOT_AUDIO);
    EXPECT_EQ(g_CDAudio.PlayTrack(7, 1), CORE_CD_NOT_INITIALISED) << "an unknown device";
    EXPECT_TRUE(m_fake.m_plays.empty());
    EXPECT_EQ(g_CDAudio.PlayTrack(1, 1), CORE_CD_OK);
    ASSERT_EQ(m_fake.m_plays.size(), 1u);
    EXPECT_EQ(m_fake.m_plays[0].from, PlatCdTmsf(1, 0, 0, 0));
    // The end is given inside the track itself, at its full length of 3:25, not as the start of
    // the next one; so the last track, 4, which has no successor, works the same way.
    EXPECT_EQ(m_fake.m_plays[0].to, PlatCdTmsf(1, 3, 25, 0));
    EXPECT_EQ(m_fake.m_plays[0].window, WINDOW);
    EXPECT_TRUE(m_fake.AnyOpen()) << "the drive stays open for the notification";
    EXPECT_EQ(g_CDAudio.PlayTrack(1, 4), CORE_CD_OK);
    EXPECT_EQ(m_fake.m_plays.back().to, PlatCdTmsf(4, 1, 2, 0));
    EXPECT_NE(m_output.m_text.find("The track number specified was not an audio track."),
              std::string::npos);
}

// -1 asks for the next entry, and each end notification goes on in the same way: the list 3, 1, 4
// starts with 3, two ends bring 1 and 4, and the third runs out.
TEST_F(CDAudio, ThePlayListPlaysInOrderFromNotificationToNotification)
{
    Drives(AllAudio(4));
    CCoreCDPlayList* list = g_CDAudio.GetPlayList(1);
    for (const uint32_t track : {3u, 1u, 4u})
        ASSERT_TRUE(list->AddTrack(track));
    EXPECT_EQ(g_CDAudio.PlayFromPlayList(1, -1), CORE_CD_OK);
    EXPECT_EQ(g_CDAudio.GetPlayMode(), CORE_CD_PLAY_LIST);
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(Ended());
    EXPECT_EQ(m_fake.PlayedTracks(), (std::vector<uint32_t>{3, 1, 4}));
    // After the last entry the next request finds nothing, starts the list afresh, and says so.
    m_output.m_text.clear();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(m_fake.m_plays.size(), 3u);
    EXPECT_EQ(m_output.m_text, "No playable track found.\n");
    EXPECT_EQ(g_CDAudio.PlayFromPlayList(1, -1), CORE_CD_OK);
    EXPECT_EQ(m_fake.PlayedTracks().back(), 3u);

    // Indexes count from 0, so three entries allow 0 to 2, and 2 names track 4; -2 is refused
    // although -1 has a meaning.
    EXPECT_EQ(g_CDAudio.PlayFromPlayList(1, 3), CORE_CD_INVALID_PLAY_LIST_INDEX);
    EXPECT_EQ(g_CDAudio.PlayFromPlayList(1, -2), CORE_CD_INVALID_PLAY_LIST_INDEX);
    EXPECT_EQ(g_CDAudio.PlayFromPlayList(1, 2), CORE_CD_OK);
    EXPECT_EQ(m_fake.PlayedTracks().back(), 4u);
    EXPECT_EQ(g_CDAudio.PlayFromPlayList(1, -1), CORE_CD_OK) << "a chosen entry starts afresh";
    EXPECT_EQ(m_fake.PlayedTracks().back(), 3u);
    EXPECT_EQ(g_CDAudio.PlayFromPlayList(5, -1), CORE_CD_INVALID_DEVICE);
}

TEST_F(CDAudio, ShufflingPlaysEveryCandidateOnceAndThenStops)
{
    struct SCase
    {
        bool fromPlayList;
        std::vector<STrack> tracks;
        std::vector<uint32_t> playList;
        std::set<uint32_t> expected;
        uint32_t mode;
    };
    // The first case leaves out data track 2; the second draws from the play list 6, 2, 5 rather
    // than from all six tracks.
    const SCase cases[] = {
        {false,
         {{1, 0, true}, {2, 0, false}, {3, 0, true}, {4, 0, true}, {5, 0, true}},
         {},
         {1, 3, 4, 5},
         CORE_CD_SHUFFLE_TRACKS},
        {true, AllAudio(6), {6, 2, 5}, {2, 5, 6}, CORE_CD_SHUFFLE_PLAY_LIST},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.fromPlayList ? "from the play list" : "from the tracks");
        for (const unsigned seed : {1u, 7u, 12345u})
        {
            // Closing and building the drives anew gives each round an empty play list and tracks
            // not yet played.
            g_CDAudio.CloseAll();
            m_fake.m_devices.clear();
            Drives(c.tracks);
            for (const uint32_t track : c.playList)
                g_CDAudio.GetPlayList(1)->AddTrack(track);
            std::srand(seed);
            EXPECT_EQ(g_CDAudio.PlayShuffled(1, c.fromPlayList), CORE_CD_OK);
            EXPECT_EQ(g_CDAudio.GetPlayMode(), c.mode);
            // PlayShuffled has already started one track, so with four candidates three
            // notifications start the others and the fourth finds nothing left.
            for (size_t i = 0; i < c.expected.size(); ++i)
                EXPECT_TRUE(Ended());
            const std::vector<uint32_t> played = m_fake.PlayedTracks();
            // A set hides repeats, so the count is checked as well: both together mean each
            // candidate once.
            EXPECT_EQ(played.size(), c.expected.size()) << "seed " << seed;
            EXPECT_EQ(std::set<uint32_t>(played.begin(), played.end()), c.expected)
                << "seed " << seed;
            // Returns OK without starting a play, unlike a request that had no candidates from the
            // start, which is answered with an invalid track.
            EXPECT_EQ(g_CDAudio.PlayShuffled(1, c.fromPlayList), CORE_CD_OK)
                << "nothing is left to draw";
            EXPECT_EQ(m_fake.m_plays.size(), c.expected.size());
        }
    }
}

TEST_F(CDAudio, ShufflingWithoutCandidatesIsRefused)
{
    Drives({{1, 0, false}});
    EXPECT_EQ(g_CDAudio.PlayShuffled(1, false), CORE_CD_INVALID_TRACK) << "only a data track";
    EXPECT_EQ(g_CDAudio.PlayShuffled(1, true), CORE_CD_INVALID_TRACK) << "an empty play list";
    EXPECT_EQ(g_CDAudio.PlayShuffled(3, true), CORE_CD_INVALID_DEVICE);
    EXPECT_TRUE(m_fake.m_plays.empty());
}

TEST_F(CDAudio, NotificationsForOthersAndAbortedPlays)
{
    Drives(AllAudio(3));
    g_CDAudio.GetPlayList(1)->AddTrack(1);
    g_CDAudio.GetPlayList(1)->AddTrack(2);
    const auto other = reinterpret_cast<CoreWindowHandle>(uintptr_t{0x2000});
    // False says that the message was not taken: here the window is wrong, in the next call the
    // message number.
    EXPECT_FALSE(
        CDAudioNotify(other, PLAT_MM_MCINOTIFY, PLAT_CD_NOTIFY_SUCCESSFUL, CFakeCdAudio::IdOf(0)));
    EXPECT_FALSE(CDAudioNotify(WINDOW, PLAT_MM_MCINOTIFY + 1, PLAT_CD_NOTIFY_SUCCESSFUL,
                               CFakeCdAudio::IdOf(0)));
    ASSERT_EQ(g_CDAudio.PlayFromPlayList(1, -1), CORE_CD_OK);
    EXPECT_TRUE(Ended(PLAT_CD_NOTIFY_SUPERSEDED));
    EXPECT_EQ(g_CDAudio.GetPlayMode(), CORE_CD_PLAY_LIST) << "a superseded play changes nothing";
    EXPECT_TRUE(Ended(PLAT_CD_NOTIFY_ABORTED));
    EXPECT_EQ(g_CDAudio.GetPlayMode(), CORE_CD_IDLE);
    // Even a successful end is still accepted, but with the mode idle it starts nothing.
    EXPECT_TRUE(Ended());
    EXPECT_EQ(m_fake.m_plays.size(), 1u) << "after an abort the list does not go on";
}

TEST_F(CDAudio, AFailedPlayIsReportedWithTheDrivesTextAndEndsThePlayList)
{
    Drives(AllAudio(3));
    g_CDAudio.GetPlayList(1)->AddTrack(1);
    g_CDAudio.GetPlayList(1)->AddTrack(2);
    ASSERT_EQ(g_CDAudio.PlayFromPlayList(1, -1), CORE_CD_OK);
    // The first track is already playing, so the failure hits the second, which the notification
    // tries to start.
    m_fake.m_failures["play"] = 77;
    m_output.m_text.clear();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(m_output.m_text, "fake CD error 77\nError when trying to play a track.\n");
    EXPECT_EQ(g_CDAudio.GetPlayMode(), CORE_CD_IDLE);
    m_fake.m_failures.clear();
    EXPECT_EQ(g_CDAudio.PlayFromPlayList(1, -1), CORE_CD_OK);
    EXPECT_EQ(m_fake.PlayedTracks(), (std::vector<uint32_t>{1, 1})) << "the list starts afresh";
}

// Failing "open" or "count" ends initialising with an error, while failing "length" leaves an
// empty track table and a usable object. Each assignment replaces the whole map, so one failure is
// active at a time.
TEST_F(CDAudio, FailuresWhileReadingTheDrives)
{
    m_fake.m_devices.push_back({"cdaudio", "Fake Drive", true, AllAudio(2)});
    m_fake.m_failures["open"] = 5;
    EXPECT_EQ(InitCDAudio(WINDOW), CORE_CD_OPEN);
    EXPECT_FALSE(g_CDAudio.IsInitialised());
    m_fake.m_failures = {{"length", 9}};
    EXPECT_EQ(InitCDAudio(WINDOW), CORE_CD_OK) << "a track table that cannot be read is empty";
    EXPECT_EQ(g_CDAudio.GetTrackList(1)->GetCount(), 0);
    m_fake.m_failures = {{"count", 1}};
    EXPECT_EQ(InitCDAudio(WINDOW), CORE_CD_SYSTEM_INFO);
    EXPECT_FALSE(m_fake.AnyOpen());
}

TEST_F(CDAudio, CloseAllStopsTheDriveThatPlays)
{
    Drives(AllAudio(2));
    ASSERT_EQ(g_CDAudio.PlayTrack(1, 2), CORE_CD_OK);
    ASSERT_TRUE(m_fake.AnyOpen());
    // Cleared after the play has begun, so that the log shows just what CloseAll does and in which
    // order: stop, then close.
    m_fake.m_log.clear();
    g_CDAudio.CloseAll();
    EXPECT_EQ(m_fake.m_log, (std::vector<std::string>{"stop wait", "close"}));
    EXPECT_FALSE(m_fake.AnyOpen());
    EXPECT_FALSE(g_CDAudio.IsInitialised());
    EXPECT_EQ(g_CDAudio.GetDevices().GetCount(), 0);
}
