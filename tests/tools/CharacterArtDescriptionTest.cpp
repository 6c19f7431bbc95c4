// The character's description: the committed one gives every emotion its clips in the game's
// order, and each fault is reported with the file and the line to mend.

#include "tests/support/TemporaryFolder.h"
#include "tools/characterart/CharacterBook.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace
{
const std::string g_source = LEXAVANT_SOURCE_DIR;

// A file that cannot be opened is not reported here. The text comes back empty, and the first
// search in the fault test then fails its assertion.
std::string Description()
{
    std::ifstream in(g_source + "/data/character/character.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts the newlines before the first place where the text occurs and adds one, so text in the
// first line gives 1. A search text that spans two lines gives the line it starts on, and text
// that is not found gives -1.
int32_t LineOf(const std::string& text, const std::string& what)
{
    const size_t at = text.find(what);
    return at == std::string::npos
               ? -1
               : int32_t(std::count(text.begin(), text.begin() + ptrdiff_t(at), '\n')) + 1;
}
} // namespace

TEST(CharacterArtDescription, TheDescriptionGivesEveryEmotionItsClips)
{
    const CCharacterBook book(g_source + "/data/character/character.txt", g_source + "/data/art");
    const auto& emotions = book.Emotions();
    // The size is asserted, not just expected, because the lines below index emotions 0 and 8
    // directly.
    ASSERT_EQ(emotions.size(), 10u);
    EXPECT_EQ(emotions[0].tag, "ORVEX_EMOTION_IDLE");
    size_t clips = 0;
    for (const CCharacterEmotion& emotion : emotions)
        clips += emotion.clips.size();
    EXPECT_LE(clips, size_t(CHARACTER_MAX_CLIPS));
    const CCharacterEmotion& letters = emotions[8];
    ASSERT_EQ(letters.tag, "ORVEX_EMOTION_LETTER");
    ASSERT_EQ(letters.clips.size(), 26u);
    EXPECT_EQ(letters.clips[0].letter, 'a');
    EXPECT_EQ(letters.clips[25].letter, 'z');
    // Clip 16 is the letter q, counting from a at 0. The set number 3 goes into the front of the
    // file name and the letter is written there as a capital.
    EXPECT_EQ(CharacterClipFile(3, letters.clips[16]), "Orvex3_letterQ.bik");
}

TEST(CharacterArtDescription, FaultsNameTheFileAndLine)
{
    const std::string good = Description();
    // Each case makes one edit to the good description. The faulty line is often not the edited
    // one: a motions line that is one short is reported at the clips line above it, which is why
    // lineOf is given separately.
    const struct
    {
        const char* from;
        const char* to;
        const char* message;
        // This is looked up in the edited text, so it must be spelled as it stands after the
        // replacement, and its first occurrence must be the line that is meant.
        const char* lineOf; // the line the message must name
    } cases[] = {
        {"motions nod wink", "motions wink", "9 motions but 10 blips", "clips enc"},
        {"motions nod wink thumbs wave clap hop clap cheer cheer-jump dance\n  blips chirp",
         "motions wink thumbs wave clap hop clap cheer cheer-jump dance\n  blips",
         "ORVEX_EMOTION_ENCOURAGING needs 10", "clips enc"},
        {"motions smirk gloat", "motions smirk moonwalk", "unknown motion 'moonwalk'",
         "clips mock"},
        {"blips hmm giggle", "blips hmm", "2 motions but 1 blips", "clips mock"},
        {"blips tick", "blips kazoo", "unknown blip 'kazoo'", "clips hurry"},
        {"emotion ORVEX_EMOTION_ANGRY", "emotion ORVEX_EMOTION_FURIOUS", "unknown emotion",
         "clips angry"},
        {"emotion ORVEX_EMOTION_IDLE", "emotion ORVEX_EMOTION_SPEED_UP", "the idle clips come",
         "clips idle"},
        {"emotion ORVEX_EMOTION_SPEED_UP", "emotion ORVEX_EMOTION_MOCKING", "given twice",
         "clips mock"},
        {"set 6 ", "set 7 ", "the sets are 0 to 6", "set 7"},
        {"backdrop #D3DDF0", "backdrop #D3DDG0", "bad colour", "backdrop #D3DDG0"},
        {"frame dark-chrome", "frame plywood", "no material 'plywood'", "set 4"},
        {"height 62", "height 99", "bad number '99'", "height 99"},
        {"  idle-frames 16", "  idle-frames 16\n  idle-frames 8", "given twice", "idle-frames 8"},
        {"0.01 knock 0.6", "0.01 kazoo 0.6", "no timbre 'kazoo'", "0.01 kazoo"},
        {"G6 G6 G6 G6", "G6 H6 G6 G6", "bad note 'H6'", "G6 H6"},
        {"blip ding", "blip none", "'none' is the silent blip", "blip none"},
        {"blip tick\n  notes", "blip ding\n  notes", "given twice", "blip ding\n  notes"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.from);
        std::string text = good;
        // Only the first occurrence is replaced. A change to the committed description that
        // removes one of these texts stops the test here, and the case must then be brought up to
        // date.
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        CTemporaryFolder folder;
        folder.Write("character.txt", text);
        // If the constructor accepts the edited text, this stays empty and both checks below fail.
        std::string fault;
        try
        {
            CCharacterBook(folder.File("character.txt"), g_source + "/data/art");
        }
        catch (const std::runtime_error& error)
        {
            fault = error.what();
        }
        EXPECT_NE(fault.find(c.message), std::string::npos) << fault;
        const std::string where = "character.txt:" + std::to_string(LineOf(text, c.lineOf)) + ":";
        // Searching backwards from position 0 can match only at the very start, so the message
        // must begin with the bare file name and line, without the folder.
        EXPECT_EQ(fault.rfind(where, 0), 0u) << fault;
    }
}
