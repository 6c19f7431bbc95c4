/*
 * Checks the script player's error texts and its drawing wait by writing small scripts to a
 * temporary folder, reading them and playing them. Reading and playing fail separately: the first
 * test covers scripts that Read refuses, the second covers scripts that Read accepts and Play then
 * stops on. Playing needs a started harness, whose Frame is passed in as the step between script
 * commands.
 */
#include "screens/ScreenScript.h"
#include "guisys/GuiSysItemCalls.h"
#include "screens/InterfaceStateIds.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
TEST(ScreenScript, ALineItCannotPlayIsRefusedByNumber)
{
    struct SCase
    {
        const char* text;
        const char* message;
    };
    const std::vector<SCase> cases = {
        {"frames 2\njump 3\n", "script:2: unknown command jump"},
        {"# comment\n\nclick 2\n", "script:3: too few words for click"},
        {"until\n", "script:1: too few words for until"},
        {"repeat until shown 3 0\nframes 1\n", "script: a repeat without its end"},
        {"frames 1\nend\n", "script:2: end without a repeat"},
        {"repeat until shown 3 0\nrepeat until shown 3 0\nend\n",
         "script:2: repeat inside a repeat"},
        {"frames 1\ninclude inner\n", "inner:2: unknown command jump"},
        {"include self\n", "self: included more than 8 deep"},
    };
    CTemporaryFolder folder;
    folder.Write("inner", "frames 1\njump 3\n");
    // A file that includes itself would never end, so it shows that the depth limit stops the
    // reading.
    folder.Write("self", "include self\n");
    for (const SCase& bad : cases)
    {
        SCOPED_TRACE(bad.text);
        folder.Write("script", bad.text);
        CScreenScript script;
        std::string error;
        EXPECT_FALSE(CScreenScript::Read(folder.File("script"), &script, &error));
        // Messages begin with the path of the script, so putting the folder before "script:2: ..."
        // gives the whole expected text.
        EXPECT_EQ(error, folder.File(bad.message));
    }
}

TEST(ScreenScript, AFailedExpectNamesItsLineAndLeavesAPicture)
{
    struct SCase
    {
        const char* text;
        const char* message;
    };
    // A freshly started harness is in state 2, so the first script passes its first line and fails
    // on its second. A failure inside a repeat names both lines, the repeat's and the inner
    // command's.
    const std::vector<SCase> cases = {
        {"expect state 2\nexpect state 9\n", "line 2: expect: state 2"},
        {"until state 1 3\n", "line 1: until: state 1 not reached in 3 frames (state 2)"},
        {"frames x\n", "line 1: frames: not a frame count"},
        {"click 2 99\n", "line 1: click: no item 2 99 on the screen"},
        {"expect rows 2 x\n", "line 1: expect: not understood: rows"},
        {"until shown 3 0 2\n", "line 1: until: shown 3 0 not reached in 2 frames (state 2)"},
        {"repeat until shown 3 0 2\nframes 1\nend\n",
         "line 1: repeat: 3 0 not shown after 2 rounds"},
        {"repeat until shown 3 0\nclick 2 99\nend\n",
         "line 1: repeat: line 2: click: no item 2 99 on the screen"},
        {"expect text 3 1 Some words\n", "line 1: expect: text "},
        {"expect board 8 8 across GIFT\n", "line 1: expect: no board on the screen"},
        {"expect board 8 8 sideways GIFT\n", "line 1: expect: not understood: board"},
        {"expect turn Ann\n", "line 1: expect: the referee asks nobody to move"},
    };
    for (const SCase& failing : cases)
    {
        SCOPED_TRACE(failing.text);
        // A new folder for each case, so a failed.png left by one case cannot satisfy the next.
        CTemporaryFolder folder;
        folder.Write("script", failing.text);
        CScreenScript script;
        std::string error;
        ASSERT_TRUE(CScreenScript::Read(folder.File("script"), &script, &error)) << error;
        CScreenHarness harness;
        ASSERT_TRUE(harness.Start());
        EXPECT_FALSE(script.Play(
            harness.Application(), [&] { harness.Frame(); }, folder.Path(), &error));
        EXPECT_EQ(error, failing.message);
        // Judged by the first word of the script: those starting with "frames" or "click" must
        // leave no picture. A click that fails inside a repeat starts with "repeat", so a picture
        // is expected there.
        const bool expectOrUntil = std::string(failing.text).rfind("frames", 0) != 0 &&
                                   std::string(failing.text).rfind("click", 0) != 0;
        EXPECT_EQ(std::filesystem::exists(folder.File("failed.png")), expectOrUntil);
    }
}
// A change made in a frame is drawn by the next one: a shot after "until drawn" shows it.
TEST(ScreenScript, UntilDrawnWaitsForTheFrameThatShowsAChange)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    // One more frame, so the menu has been drawn before its text is changed.
    harness.Frame();
    ASSERT_TRUE(IsMenuItemDrawn(2, 22));
    SetMenuItemText(2, 22, "Changed");
    EXPECT_FALSE(IsMenuItemDrawn(2, 22));
    CTemporaryFolder folder;
    folder.Write("script", "until drawn 2 22\n");
    CScreenScript script;
    std::string error;
    ASSERT_TRUE(CScreenScript::Read(folder.File("script"), &script, &error)) << error;
    int32_t frames = 0;
    EXPECT_TRUE(script.Play(
        harness.Application(),
        [&]
        {
            harness.Frame();
            ++frames;
        },
        folder.Path(), &error))
        << error;
    // Exactly one: no frame would mean the wait took the old picture for the new, and two would
    // mean it ran past the frame that drew the change.
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(IsMenuItemDrawn(2, 22));
    EXPECT_FALSE(IsMenuItemDrawn(1000, 0)) << "a menu not shown is never drawn";
}
} // namespace
