// Build outputs written once: equal bytes under a second name are the first file, linked.

#include "tools/soundsynth/SynthFiles.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(SynthFilesTest, EqualOutputsAreOneFileUnderEachName)
{
    CTemporaryFolder folder;
    // A file left by an earlier build under the second name is replaced, not written through.
    folder.Write("b.bik", "old");
    CSharedOutputFiles files;
    files.Write(folder.File("a.bik"), {1, 2, 3});
    files.Write(folder.File("b.bik"), {1, 2, 3});
    files.Write(folder.File("c.bik"), {1, 2, 4});
    EXPECT_TRUE(std::filesystem::equivalent(folder.File("a.bik"), folder.File("b.bik")));
    EXPECT_FALSE(std::filesystem::equivalent(folder.File("a.bik"), folder.File("c.bik")));
    EXPECT_EQ(folder.Read("b.bik"), std::string("\x01\x02\x03"));
    EXPECT_EQ(folder.Read("c.bik"), std::string("\x01\x02\x04"));

    // The next build writes the first name anew: the second keeps what it was given.
    CSharedOutputFiles again;
    again.Write(folder.File("a.bik"), {9});
    again.Write(folder.File("b.bik"), {1, 2, 3});
    EXPECT_EQ(folder.Read("a.bik"), std::string("\x09"));
    EXPECT_EQ(folder.Read("b.bik"), std::string("\x01\x02\x03"));
}
