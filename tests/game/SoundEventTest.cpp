/*
 * Checks which sound events reach the sound port and how loud they are. A text file maps event
 * names to waves, the port maps wave names to ids, and Initialize joins the two and takes the
 * on/off option from the registry. PlaySoundEvent then looks up the event and weighs option, mute,
 * activity and volume. Of the three switches, the option alone stops PlaySoundEventAtFullVolume.
 */
#include "core/CoreRegistry.h"
#include "game/SoundEventHandler.h"
#include "plat/PlatRegistryStore.h"
#include "tests/game/FakeSoundPort.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr const char* kKey = "Software\\Test\\Sound events";

struct CSoundEventFixture
{
    CTemporaryFolder m_folder;
    CPlatRegistryStore m_store{m_folder.File("registry.reg")};
    CFakeSoundPort m_port;
    CAudioSettings m_audio;
    CSoundEventHandler m_handler;

    explicit CSoundEventFixture(const std::string& events, bool effectsOn = true)
    {
        // The wave names, the event file and the option must be in place before Initialize, which
        // reads them.
        m_port.m_names = {{"click", 3}, {"thud", 4}, {"chime", 5}};
        m_folder.Write("SoundEvents.dat", events);
        CCoreRegistry registry(&m_store);
        registry.Open((std::string(kKey) + "\\Options").c_str(), true);
        registry.SetBool("SoundEffectsOn", effectsOn ? 1 : 0);
        registry.Close();
        m_handler.Initialize(m_folder.File("SoundEvents.dat").c_str(), &m_port, &m_audio, kKey,
                             &m_store);
    }
};
} // namespace

TEST(SoundEventTest, PlaysOnlyWhenOnUnmutedAndActiveWhileFullVolumeIgnoresMuteAndBackground)
{
    struct CCase
    {
        bool m_effectsOn, m_muted, m_active;
        bool m_normalSounds, m_fullSounds;
    } cases[] = {
        {true, false, true, true, true},    {true, true, true, false, true},
        {true, false, false, false, true},  {true, true, false, false, true},
        {false, false, true, false, false}, {false, true, false, false, false},
    };
    for (const CCase& c : cases)
    {
        // The 80 in the event line does not show in the volume: the normal call plays at 40 / 100
        // = 0.4, the other at 1.0.
        CSoundEventFixture fixture("Click click 80\nEND_OF_FILE\n", c.m_effectsOn);
        fixture.m_audio.m_effectsVolume = 40;
        fixture.m_audio.m_effectsMuted = c.m_muted ? 1 : 0;
        fixture.m_audio.m_active = c.m_active;
        fixture.m_handler.PlaySoundEvent("Click");
        SCOPED_TRACE(testing::Message() << c.m_effectsOn << c.m_muted << c.m_active);
        ASSERT_EQ(fixture.m_port.m_played.size(), c.m_normalSounds ? 1u : 0u);
        if (c.m_normalSounds)
        {
            EXPECT_FLOAT_EQ(fixture.m_port.m_played[0].m_volume, 0.4f);
        }
        // Emptied so that the next count is of the full-volume call alone.
        fixture.m_port.m_played.clear();
        fixture.m_handler.PlaySoundEventAtFullVolume("Click");
        ASSERT_EQ(fixture.m_port.m_played.size(), c.m_fullSounds ? 1u : 0u);
        if (c.m_fullSounds)
        {
            EXPECT_FLOAT_EQ(fixture.m_port.m_played[0].m_volume, 1.0f);
        }
    }
}

TEST(SoundEventTest, LaterDuplicateWinsNamesAreCaseSensitiveAndUnknownWavesAreSkipped)
{
    // Button ends up as thud, id 4, and button is a separate event with chime, id 5. The line
    // without a wave, the unknown wave and the very long name leave these entries as they were,
    // and lines after END_OF_FILE do not count.
    CSoundEventFixture fixture("# the buttons\n"
                               "Button click 100\n"
                               "Button thud 50 ; a second thought\n"
                               "button chime 100\n"
                               "Lost nosuchwave 100\n"
                               "Broken\n" +
                               std::string(400, 'x') +
                               " click 100\n"
                               "END_OF_FILE\n"
                               "After chime 100\n");
    fixture.m_handler.PlaySoundEvent("Button");
    fixture.m_handler.PlaySoundEvent("button");
    fixture.m_handler.PlaySoundEvent("BUTTON");
    fixture.m_handler.PlaySoundEvent("Lost");
    fixture.m_handler.PlaySoundEvent("After");
    EXPECT_EQ(fixture.m_port.PlayedIds(), (std::vector<uint32_t>{4, 5}));
    // The wave names are no longer loaded once the events have their ids.
    EXPECT_FALSE(fixture.m_port.m_namesLoaded);
}

TEST(SoundEventTest, MissingFileOrValueLeavesEffectsOnAndSilent)
{
    // Built by hand because the fixture writes both the event file and the option.
    CTemporaryFolder folder;
    CPlatRegistryStore store{folder.File("registry.reg")};
    CFakeSoundPort port;
    CAudioSettings audio;
    CSoundEventHandler handler;
    handler.Initialize(folder.File("none.dat").c_str(), &port, &audio, kKey, &store);
    EXPECT_TRUE(handler.IsEnabled());
    CCoreRegistry registry(&store);
    uint8_t flag = 0;
    // The key exists because Initialize wrote the default into it. The flag starts at 0, so the 1
    // must come from the store.
    ASSERT_EQ(registry.Open((std::string(kKey) + "\\Options").c_str(), false), CORE_REGISTRY_OK);
    EXPECT_EQ(registry.GetBool("SoundEffectsOn", &flag), CORE_REGISTRY_OK);
    EXPECT_EQ(flag, 1);
    handler.PlaySoundEvent("Anything");
    EXPECT_TRUE(port.m_played.empty());
    handler.ReleaseEvents();
}
