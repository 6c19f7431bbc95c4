/*
 * Tests the options menu and the display and audio screens under it, by clicking their items and
 * then checking both the live objects and the stored settings. Most tests follow one pattern: put
 * the settings in a known state, push the screen, click, and leave by OK or Cancel. The order
 * matters, since a screen takes its ticks and sliders from the settings as it opens. Sliders are
 * dragged through injected mouse input, which takes the same path as a real mouse.
 */
#include "core/CoreAppInitRecord.h"
#include "core/CoreStateMachine.h"
#include "game/AudioSettings.h"
#include "game/LexavantBoard.h"
#include "game/OrvexCharacter.h"
#include "game/PlaySurfaceFiles.h"
#include "game/SongPlayer.h"
#include "game/TileSet.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"
#include "plat/PlatInput.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenScript.h"
#include "screens/ScreenServices.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenLooks.h"
#include "tests/screens/ScreenQueries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Written out here for the test that must store settings before the application has started; the
// others ask the application through Key.
constexpr const char* kApplicationKey = "Software\\Corvix Interactive\\Lexavant v2.0";

std::string Key(CScreenHarness& harness)
{
    // A copy that lives until the return, so the text is still there when the string is built from
    // it.
    CCoreString path = harness.Application().GetSettings().m_registryKeyPath;
    return path.GetAnsi();
}

// A failed assertion leaves only this helper; the calling test goes on but is marked as failed.
void Push(CScreenHarness& harness, int32_t id)
{
    harness.Request(id, CORE_TRANSITION_PUSH);
    harness.Frame();
    ASSERT_EQ(harness.State(), id);
}

// The ticked items of menu 2 among first to last.
std::vector<int16_t> Ticked(int16_t first, int16_t last)
{
    // Gives item numbers in rising order, so a whole group can be compared at once: {7, 9} means
    // that items 7 and 9 are ticked and no other in the range.
    std::vector<int16_t> ticked;
    for (int16_t item = first; item <= last; ++item)
        if (IsItemValueSet(2, item))
            ticked.push_back(item);
    return ticked;
}

TEST(OptionsMenu, EachButtonOpensItsScreenAndBackReturns)
{
    struct SCase
    {
        int16_t item;
        int32_t screen;
    };
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    Push(harness, INTERFACE_OPTIONS_MAIN);
    // Item 4 needs a picked player. It is checked again after each screen, since coming back must
    // not bring it up.
    EXPECT_FALSE(Shown(2, 4)) << "no player picked since start-up";
    for (const SCase& button :
         {SCase{1, INTERFACE_AUDIO_OPTIONS}, SCase{2, INTERFACE_DISPLAY_OPTIONS},
          SCase{3, INTERFACE_CREDITS}, SCase{7, INTERFACE_ABOUT}})
    {
        SCOPED_TRACE(button.item);
        harness.Click(2, button.item);
        harness.Frame();
        EXPECT_EQ(harness.State(), button.screen);
        EXPECT_EQ(harness.TakeSounds(), std::vector<std::string>{"PopupButton"});
        // A pop names no state, hence the -1; it uncovers the options menu that was pushed below.
        harness.Request(-1, CORE_TRANSITION_POP);
        harness.Frame();
        ASSERT_EQ(harness.State(), INTERFACE_OPTIONS_MAIN);
        EXPECT_FALSE(Shown(2, 4));
    }
    harness.Click(2, 8);
    harness.Frame();
    EXPECT_EQ(harness.State(), INTERFACE_MAIN_MENU);
}

TEST(DisplayOptions, ShowsTheBoardTypeAndOkWritesItBack)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    CPlaySurface& surface = harness.Application().GetPlaySurface();
    ASSERT_NE(surface.m_board, nullptr);
    // A type is shown by two groups together, one tick in items 5 to 7 and one in 8 and 9. Type 3
    // is items 7 and 9; type 5, used further down, is items 6 and 9.
    surface.m_board->SetBoardType(3, true);
    Push(harness, INTERFACE_DISPLAY_OPTIONS);
    EXPECT_EQ(Ticked(5, 9), (std::vector<int16_t>{7, 9}));
    harness.Click(2, 17);
    harness.Frame();
    EXPECT_EQ(harness.State(), INTERFACE_MAIN_MENU);
    // Nothing was clicked but OK, so the same type must come back out of the two ticks, both in
    // the store and on the board.
    EXPECT_EQ(ReadOptionDwordIfPresent(Key(harness), "BoardType"), 3);
    EXPECT_EQ(surface.m_board->GetBoardType(), 3);
}

TEST(DisplayOptions, ARadioGroupKeepsOneTickedItem)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    Push(harness, INTERFACE_DISPLAY_OPTIONS);
    // Which tile set is ticked at the start does not matter, only that exactly one is.
    const std::vector<int16_t> tiles = Ticked(3, 4);
    ASSERT_EQ(tiles.size(), 1u);
    harness.Click(2, tiles[0]);
    EXPECT_EQ(Ticked(3, 4), tiles) << "a click on the ticked item keeps it ticked";
    harness.Click(2, 13);
    EXPECT_EQ(Ticked(10, 15), std::vector<int16_t>{13});
    harness.Click(2, 10);
    EXPECT_EQ(Ticked(10, 15), std::vector<int16_t>{10});
    harness.Click(2, 6);
    EXPECT_EQ(Ticked(5, 7), std::vector<int16_t>{6});
    // Four clicks give four sounds, so the click on an item already ticked is heard too. Sounds
    // are not taken before this, so opening the screen must have made none.
    EXPECT_EQ(harness.TakeSounds(), std::vector<std::string>(4, "PopupButton"));
}

// The radio groups' items are round with a dot on the chosen one; the two check boxes square
// with a tick.
TEST(DisplayOptions, RadioItemsAreRoundAndCheckBoxesSquare)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    Push(harness, INTERFACE_DISPLAY_OPTIONS);
    harness.Frames(2);
    for (int16_t item = 1; item <= 15; ++item)
    {
        SCOPED_TRACE(item);
        // Items 1 and 2 are the check boxes and items 3 to 15 belong to the radio groups.
        const bool radio = item >= 3;
        const SSocketLook socket = CheckBoxSocket(harness, 2, item);
        EXPECT_TRUE(socket.framed);
        EXPECT_EQ(socket.round, radio);
        EXPECT_FALSE(socket.greyed);
        // The dot and the tick must each follow the item's value, and neither may show on the
        // other kind of item.
        EXPECT_EQ(socket.dotted, radio && IsItemValueSet(2, item));
        EXPECT_EQ(socket.ticked, !radio && IsItemValueSet(2, item));
    }
}

TEST(DisplayOptions, OkStoresEveryChoiceAndCancelNone)
{
    // The same clicks run twice, each time on a fresh harness, and only the last button differs.
    for (const bool ok : {false, true})
    {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        CScreenHarness harness;
        ASSERT_TRUE(harness.StartAtMainMenu());
        CPlaySurface& surface = harness.Application().GetPlaySurface();
        // Remembered before the screen opens, as what Cancel must leave untouched.
        const int32_t boardType = surface.m_board->GetBoardType();
        const bool light = surface.m_tileSet->IsLight();
        const int64_t background = ReadOptionDwordIfPresent(Key(harness), "Background");
        // Stored as on before the screen opens, so that item 2 starts ticked and the click on it
        // is a real change to off.
        WriteOptionBool(Key(harness), "OrvexCharacter", true);
        Push(harness, INTERFACE_DISPLAY_OPTIONS);
        EXPECT_TRUE(IsItemValueSet(2, 2));
        // Picks the tile set that is not in use, so this click changes something whichever set the
        // program starts with.
        for (int16_t item :
             {int16_t(6), int16_t(9), int16_t(light ? 4 : 3), int16_t(12), int16_t(2)})
            harness.Click(2, item);
        harness.Click(2, ok ? 17 : 16);
        harness.Frame();
        ASSERT_EQ(harness.State(), INTERFACE_MAIN_MENU);
        const std::string key = Key(harness);
        if (ok)
        {
            EXPECT_EQ(surface.m_board->GetBoardType(), 5);
            EXPECT_EQ(ReadOptionDwordIfPresent(key, "BoardType"), 5);
            // The set was switched, so starting from the light one the stored value is 1, and
            // starting from the other it is 0.
            EXPECT_EQ(ReadOptionDwordIfPresent(key, "TileSet"), light ? 1 : 0);
            EXPECT_EQ(ReadOptionDwordIfPresent(key, "TileSetUpright"), 1);
            EXPECT_EQ(ReadOptionDwordIfPresent(key, "OrvexCharacter"), 0);
            EXPECT_EQ(ReadOptionDwordIfPresent(key, "Background"), 1);
            EXPECT_EQ(surface.m_tileSet->IsLight(), !light);
        }
        else
        {
            EXPECT_EQ(surface.m_board->GetBoardType(), boardType);
            EXPECT_EQ(surface.m_tileSet->IsLight(), light);
            // Compared with the value read at the start, so this also holds if none was stored
            // then.
            EXPECT_EQ(ReadOptionDwordIfPresent(key, "Background"), background);
            EXPECT_EQ(ReadOptionDwordIfPresent(key, "OrvexCharacter"), 1);
        }
    }
}

// Hand-edited values out of range: each group shows at most one ticked item and OK writes
// valid values.
TEST(DisplayOptions, OptionsOutOfRangeAreStoredValidByOk)
{
    CScreenHarness harness;
    const std::string key = kApplicationKey;
    // All three lie outside what OK may store: 0 to 5 for the board type, 0 to 4 for the
    // background and 0 or 1 for the tile set. They are written before the start so that the
    // program loads them itself.
    WriteOptionDword(key, "BoardType", 9);
    WriteOptionDword(key, "Background", 42);
    WriteOptionDword(key, "TileSet", 7);
    ASSERT_TRUE(harness.StartAtMainMenu());
    Push(harness, INTERFACE_DISPLAY_OPTIONS);
    // The tile sets must still show one tick. The other groups may show none for a value that fits
    // no item, but never two.
    EXPECT_EQ(Ticked(3, 4).size(), 1u);
    EXPECT_LE(Ticked(5, 7).size(), 1u);
    EXPECT_LE(Ticked(10, 15).size(), 1u);
    harness.Click(2, 17);
    harness.Frame();
    ASSERT_EQ(harness.State(), INTERFACE_MAIN_MENU);
    const int64_t boardType = ReadOptionDwordIfPresent(key, "BoardType");
    const int64_t background = ReadOptionDwordIfPresent(key, "Background");
    const int64_t tileSet = ReadOptionDwordIfPresent(key, "TileSet");
    // Any value in range will do; the test does not fix which one replaces a bad value.
    EXPECT_TRUE(boardType >= 0 && boardType <= 5) << boardType;
    EXPECT_TRUE(background >= 0 && background <= 4) << background;
    EXPECT_TRUE(tileSet == 0 || tileSet == 1) << tileSet;
}

// The mouse pressed at one point, moved to another and released there, a frame each.
void Drag(CScreenHarness& harness, int32_t fromX, int32_t toX, int32_t y)
{
    const auto frame = [&] { harness.Frame(); };
    // The conversion changes its arguments in place, so each end needs its own copy of y.
    int32_t x0 = fromX, x1 = toX, y0 = y, y1 = y;
    PlatPictureToWindowPoint(&x0, &y0);
    PlatPictureToWindowPoint(&x1, &y1);
    PlatInjectMouseMove(x0, y0);
    PlatInjectMouseButton(1, true, x0, y0);
    // Input is taken after each step, so that press, move and release arrive one by one and the
    // slider sees a real drag.
    TakeWaitingInput(frame);
    PlatInjectMouseMove(x1, y1);
    TakeWaitingInput(frame);
    PlatInjectMouseButton(1, false, x1, y1);
    TakeWaitingInput(frame);
}

int16_t Slider(int16_t item)
{
    // Stays -1 if the attribute is not written, which no slider position gives.
    int16_t value = -1;
    GetMenuAttribute(2, item, 8, &value);
    return value;
}

// Muted flags are written E for the effects and M for the music, "-" when neither.
struct SAudioCase
{
    const char* name;
    const char* mutedOnEntry;
    // Item numbers in the order clicked; the last is 17 for OK or 16 for Cancel, which closes the
    // screen.
    std::vector<int16_t> clicks;
    // The clicks heard; the ones made while the effects are off are not.
    size_t heard;
    const char* mutedAfter;
    bool musicPlaying;
};

// True when the letter is among the flags, so "EM" has both and "-" has neither.
bool Has(const char* flags, char flag)
{
    return std::string(flags).find(flag) != std::string::npos;
}

TEST(AudioOptions, ClickSequences)
{
    // A click is heard if the effects are on just before or just after it. With {1, 17} the first
    // click turns them off and is heard, OK is not: one sound. With {1, 1, 17} the second click
    // turns them on again, so all three are heard.
    const std::vector<SAudioCase> cases = {
        {"effects off then on, OK", "-", {1, 1, 17}, 3, "-", true},
        {"effects off, OK unheard", "-", {1, 17}, 1, "E", true},
        {"effects off, Cancel unheard", "-", {1, 16}, 1, "-", true},
        {"effects on, Cancel", "E", {1, 16}, 2, "E", true},
        {"music off, Cancel restarts it", "-", {3, 16}, 2, "-", true},
        {"music on, Cancel stops it", "M", {3, 16}, 2, "M", false},
        {"music off, OK", "-", {3, 17}, 2, "M", false},
        {"music on, OK", "EM", {3, 17}, 0, "E", true},
        {"a track and the order, Cancel", "-", {5, 15, 16}, 3, "-", true},
    };
    for (const SAudioCase& audioCase : cases)
    {
        SCOPED_TRACE(audioCase.name);
        CScreenHarness harness;
        ASSERT_TRUE(harness.StartAtMainMenu());
        CAudioSettings& audio = harness.Application().GetAudioSettings();
        CSongPlayer* songs = harness.Application().GetSongPlayer();
        ASSERT_NE(songs, nullptr);
        // The flags are set directly, so the character and the music below have to be brought into
        // line by hand before the screen opens.
        audio.m_effectsMuted = Has(audioCase.mutedOnEntry, 'E');
        audio.m_musicMuted = Has(audioCase.mutedOnEntry, 'M');
        COrvexCharacter* character = harness.Application().GetCharacter();
        ASSERT_NE(character, nullptr);
        character->SetSound(!audio.m_effectsMuted, audio.m_effectsVolume);
        if (!audio.m_musicMuted)
            songs->Play();
        Push(harness, INTERFACE_AUDIO_OPTIONS);
        // A tick means muted, not on.
        EXPECT_EQ(IsItemValueSet(2, 1), audio.m_effectsMuted != 0);
        EXPECT_EQ(IsItemValueSet(2, 3), audio.m_musicMuted != 0);
        // Drops what was heard before the clicks, since the count below must be theirs alone.
        harness.TakeSounds();
        for (int16_t item : audioCase.clicks)
            harness.Click(2, item);
        harness.Frame();
        EXPECT_EQ(harness.State(), INTERFACE_MAIN_MENU);
        EXPECT_EQ(harness.TakeSounds(), std::vector<std::string>(audioCase.heard, "PopupButton"));
        EXPECT_EQ(audio.m_effectsMuted != 0, Has(audioCase.mutedAfter, 'E'));
        EXPECT_EQ(audio.m_musicMuted != 0, Has(audioCase.mutedAfter, 'M'));
        // Cancel must also undo what was heard at once: music stopped by a click plays again, and
        // music started by one stops.
        EXPECT_EQ(songs->GetPlaying() != CORE_SOUND_NO_HANDLE, audioCase.musicPlaying);
        // The character sounds as the effects do, Cancel included.
        EXPECT_EQ(character->IsSoundOn(), !Has(audioCase.mutedAfter, 'E'));
        EXPECT_EQ(character->GetEffectsVolume(), audio.m_effectsVolume);
        // Holds for every case: only one touches a track and the order, and it ends in Cancel.
        EXPECT_TRUE(songs->IsSongEnabled(CSongPlayer::MusicId(0)));
        EXPECT_FALSE(songs->IsRandomOrder());
    }
}

TEST(AudioOptions, OkStoresTheTracksAndTheOrder)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    CSongPlayer* songs = harness.Application().GetSongPlayer();
    ASSERT_NE(songs, nullptr);
    Push(harness, INTERFACE_AUDIO_OPTIONS);
    // Items 5 to 14 are the tracks 0 to 9, so 5, 8 and 14 switch off tracks 0, 3 and 9. Item 15
    // sets the random order and 17 is OK.
    for (int16_t item : {5, 8, 14, 15, 17})
        harness.Click(2, item);
    harness.Frame();
    for (int32_t k = 0; k < CSongPlayer::kPlaylistSize; ++k)
        EXPECT_EQ(songs->IsSongEnabled(CSongPlayer::MusicId(k)), k != 0 && k != 3 && k != 9) << k;
    EXPECT_TRUE(songs->IsRandomOrder());
}

// A slider dragged through the real input sets the volume at once; while the effects are off
// their slider is ignored and its value is taken when they come on.
TEST(AudioOptions, SlidersDraggedSetTheVolumes)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    CAudioSettings& audio = harness.Application().GetAudioSettings();
    Push(harness, INTERFACE_AUDIO_OPTIONS);
    int32_t x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(ScreenItemRect(2, 4, &x, &y, &width, &height));
    // The volume starts at 100, so the handle is taken near the right end and let go at a quarter
    // of the width, which must give less than 50.
    Drag(harness, x + width - 4, x + width / 4, y + height / 2);
    EXPECT_LT(Slider(4), 50);
    EXPECT_EQ(audio.m_musicVolume, Slider(4));
    harness.TakeSounds();

    harness.Click(2, 1);
    // The same variables now hold the effects slider's place; the drags that follow use it.
    ASSERT_TRUE(ScreenItemRect(2, 2, &x, &y, &width, &height));
    Drag(harness, x + width - 4, x + width / 2, y + height / 2);
    EXPECT_EQ(audio.m_effectsVolume, 100) << "ignored while the effects are off";
    harness.Click(2, 1);
    // Coming back on takes the value the ignored drag left on the slider, with no further drag
    // needed.
    EXPECT_EQ(audio.m_effectsVolume, Slider(2));
    EXPECT_LT(audio.m_effectsVolume, 100);
    // Starts from the middle, where the drag before left the handle.
    Drag(harness, x + width / 2, x + width - 2, y + height / 2);
    EXPECT_EQ(audio.m_effectsVolume, Slider(2));
    const std::vector<std::string> sounds = harness.TakeSounds();
    ASSERT_FALSE(sounds.empty());
    // Only the last sound is checked, since the clicks on item 1 and the drag may have added
    // others before it.
    EXPECT_EQ(sounds.back(), "EffectVolumeChange");

    harness.Click(2, 16);
    harness.Frame();
    // The volumes changed while dragging, so Cancel has to restore both and not merely skip
    // storing them.
    EXPECT_EQ(audio.m_musicVolume, 100) << "Cancel puts the volumes back";
    EXPECT_EQ(audio.m_effectsVolume, 100);
}
} // namespace
