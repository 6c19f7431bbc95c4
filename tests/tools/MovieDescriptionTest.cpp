// The movie maker's description: a small movie is made as described, with its sound, and each
// fault names the file and line.

#include "core/CoreDirectDraw.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/moviemaker/MovieCanvas.h"
#include "tools/moviemaker/MovieScenes.h"

#include "plat/PlatDisplay.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
const std::string g_head = "timbre knock\n"
                           "  sustain 0\n"
                           "movie one.bik\n"
                           "  frames 3\n"
                           "  background #102030\n";

// Goes through a real file because the maker takes a path; a fault leaves here as the exception
// MakeMovieScenes throws.
std::vector<CMovieScene> Make(const std::string& text)
{
    // The tiles are drawn into the engine's graphics, which live on a display.
    CPlatDisplay display;
    g_pDirectDraw = &display;
    // Clears the global pointer however Make ends, also when a fault throws. It is declared after
    // the display, so its destructor runs before the display's and the pointer is not left
    // dangling.
    struct CDisplayGone
    {
        ~CDisplayGone() { g_pDirectDraw = nullptr; }
    } gone;
    CTemporaryFolder folder;
    folder.Write("movies.txt", text);
    return MakeMovieScenes(folder.File("movies.txt"));
}

class CCanvasCaches : public ::testing::Environment
{
    void TearDown() override { ReleaseMovieCanvasCaches(); }
};
// Registered while statics are initialised, before the tests run. The framework owns the object
// and deletes it, so nothing here may.
const auto* const g_canvasCaches = ::testing::AddGlobalTestEnvironment(new CCanvasCaches);
} // namespace

TEST(MovieDescription, MakesEveryPictureAndTheSound)
{
    const std::vector<CMovieScene> scenes =
        Make(g_head + "  rectangle 10 10 50 20 #FFFFFF\n"
                      "  bar 0 0 100 4 #C98B3A 0 2\n"
                      "  ring 320 180 90 10 #D9A441 0 2\n"
                      "  diamond 320 180 58 0.7 #2F5D8C #D9A441 3 1 2\n"
                      "  text 320 335 30 #F2E6C8 0 2 regular TWO WORDS\n"
                      "  drop Q 100 190 60 0 2\n"
                      "  note 1f 0.05 240 knock 0.5 170\n");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].file, "one.bik");
    const std::vector<uint8_t> movie = scenes[0].movie.Finish();
    EXPECT_GT(movie.size(), 1000u);
    // The string is built from two iterators, so zero bytes in the movie do not cut the search
    // short. RIFF is the tag that opens a wave file.
    EXPECT_NE(std::string(movie.begin(), movie.end()).find("RIFF"), std::string::npos);
}

TEST(MovieDescription, FaultsNameTheFileAndLine)
{
    // A note time of 1f passes in the test above, so 7x fails for its suffix and f for having no
    // number.
    const struct
    {
        const char* line;
        const char* message;
    } cases[] = {
        {"  drop q 100 190 60 0 2", "one of A to Z"},
        {"  drop Q 100 190 60 0", "drop LETTER X Y SIDE START FRAMES"},
        {"  ring 320 180 90 10 #D9A441 0 0", "bad number '0'"},
        {"  text 320 335 30 #F2E6C8 0 2 italic HI", "bold or regular"},
        {"  note 7x 0.05 240 knock 0.5", "bad number '7x'"},
        {"  note f 0.05 240 knock 0.5", "bad time 'f'"},
        {"  circle 1 2 3", "unknown key 'circle'"},
    };
    for (const auto& c : cases)
    {
        std::string fault;
        try
        {
            Make(g_head + c.line + "\n");
        }
        catch (const std::runtime_error& error)
        {
            fault = error.what();
        }
        // Searching back from position 0 matches only at the start, so the fault must open with
        // the bare file name, without the folder's path. If nothing was thrown the text is empty
        // and both checks fail.
        EXPECT_EQ(fault.rfind("movies.txt:6: ", 0), 0u) << c.line << ": " << fault;
        EXPECT_NE(fault.find(c.message), std::string::npos) << c.line << ": " << fault;
    }
}
