/*
 * Checks path handling, whole-file reads and writes, moves, listings and the wording of file
 * problems, on real files in a temporary folder that each test makes for itself. Atomic writes go
 * to a temporary file beside the target, which is then renamed over it, so several tests look for
 * leftovers with the .tmp prefix. Tests with named pipes run the call on another thread, so that
 * one that blocks fails the test instead of hanging it.
 */
#include "plat/PlatFile.h"
#include "plat/PlatFileHandle.h"
#include "plat/PlatMessageBox.h"
#include "plat/PlatUserHome.h"

#include "tests/support/TemporaryFolder.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>

TEST(PlatFile, PathsUseTheNativeSeparator)
{
    EXPECT_EQ(PlatNativePath("a\\b/c"), "a/b/c");
    // A leading separator in the second part neither doubles the slash nor makes the result start
    // again from the root.
    EXPECT_EQ(PlatJoinPath("/opt/game", "\\OrvexNA\\NAList.daw"), "/opt/game/OrvexNA/NAList.daw");
    EXPECT_EQ(PlatJoinPath("/opt/game/", "Data"), "/opt/game/Data");
    EXPECT_EQ(PlatJoinPath("", "Data"), "Data");
}

TEST(PlatFile, FindsFilesIgnoringCaseComponentByComponent)
{
    CTemporaryFolder folder;
    folder.Write("OrvexNA/NAList.daw", "x");
    std::string exact = folder.File("OrvexNA/NAList.daw");
    EXPECT_TRUE(PlatFindPath(exact));
    std::string wrongCase = folder.Path() + "\\orvexna\\nalist.DAW";
    ASSERT_TRUE(PlatFindPath(wrongCase));
    // The path is rewritten in place with the spelling found on disk and native separators.
    EXPECT_EQ(wrongCase, folder.File("OrvexNA/NAList.daw"));
    std::string missing = folder.File("OrvexNA/none.daw");
    EXPECT_FALSE(PlatFindPath(missing));
    // A failed search leaves the caller's path as it was.
    EXPECT_EQ(missing, folder.File("OrvexNA/none.daw"));
}

TEST(PlatFile, ReadsWritesAndMapsWholeFiles)
{
    CTemporaryFolder folder;
    const std::string path = folder.File("data.bin");
    // The explicit length keeps the zero byte; without it the string would end at "ab".
    const std::string contents("ab\0cd", 5);
    ASSERT_TRUE(PlatWriteFileAtomically(path, contents.data(), contents.size()));
    EXPECT_FALSE(PlatFileExists(path + ".tmp-write"));

    std::vector<uint8_t> read;
    ASSERT_TRUE(PlatReadWholeFile(path, read));
    EXPECT_EQ(std::string(read.begin(), read.end()), contents);

    CPlatMappedFile mapped;
    ASSERT_TRUE(mapped.Open(path));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped.Data()), mapped.Size()), contents);

    EXPECT_FALSE(PlatReadWholeFile(folder.File("missing"), read));
    EXPECT_FALSE(PlatReadWholeFile(folder.Path(), read));
}

TEST(PlatFile, CreatesNestedFolders)
{
    CTemporaryFolder folder;
    EXPECT_TRUE(PlatCreateFolders(folder.File("a/b/c")));
    // PlatFileExists answers true for a folder too.
    EXPECT_TRUE(PlatFileExists(folder.File("a/b/c")));
}

TEST(PlatFile, AWriteStoppedBeforeTheRenameLeavesTheOldFile)
{
    CTemporaryFolder folder;
    const std::string path = folder.File("data.bin");
    ASSERT_TRUE(PlatWriteFileAtomically(path, "old", 3));
    // The switch stays on until it is turned off, so it is cleared before the first ASSERT that
    // could leave the test early.
    PlatStopAtomicWritesBeforeRename(true);
    EXPECT_FALSE(PlatWriteFileAtomically(path, "newer", 5));
    PlatStopAtomicWritesBeforeRename(false);
    EXPECT_EQ(folder.Read("data.bin"), "old");
    const std::vector<std::string> left = folder.Names("data.bin.tmp-");
    ASSERT_EQ(left.size(), 1u) << "as a crash would leave it";
    // The temporary file holds the whole new contents, so the rename comes only after all data is
    // written.
    EXPECT_EQ(folder.Read(left[0]), "newer");
    // A leftover temporary file must not block the next write.
    ASSERT_TRUE(PlatWriteFileAtomically(path, "new", 3));
    EXPECT_EQ(folder.Read("data.bin"), "new");
}

TEST(PlatFile, MovesAndListsFiles)
{
    CTemporaryFolder folder;
    folder.Write("a/one", "1");
    folder.Write("a/two", "2");
    ASSERT_TRUE(PlatCreateFolders(folder.File("b")));
    EXPECT_TRUE(PlatMoveFile(folder.File("a/one"), folder.File("b/one")));
    EXPECT_FALSE(PlatMoveFile(folder.File("a/missing"), folder.File("b/missing")));
    std::vector<std::string> names;
    ASSERT_TRUE(PlatListFolder(folder.File("a"), names));
    EXPECT_EQ(names, std::vector<std::string>{"two"});
    ASSERT_TRUE(PlatListFolder(folder.File("b"), names));
    // The listing replaces what the vector held: "two" from the call before is gone.
    EXPECT_EQ(names, std::vector<std::string>{"one"});
    EXPECT_EQ(folder.Read("b/one"), "1");
    EXPECT_FALSE(PlatListFolder(folder.File("none"), names));
}

namespace
{
// Runs an open of the named pipe and reports whether it came back by itself; when it does not,
// the other end is opened so that the blocked call ends and the test fails instead of hangs.
template <typename TOpen> bool ReturnsWithoutTheOtherEnd(const std::string& pipe, TOpen open)
{
    // The async policy forces a thread of its own; a deferred task would not start until waited
    // on, and wait_for would never report it ready.
    std::future<bool> opened = std::async(std::launch::async, open);
    // True needs both a return in time and a refusal, hence the negated result: an open that
    // succeeds on the pipe counts as a failure.
    if (opened.wait_for(std::chrono::seconds(30)) == std::future_status::ready)
        return !opened.get();
    CPlatFileHandle otherEnd;
    // Read-write access asks for both ends, as the blocked call may be waiting for a reader or for
    // a writer.
    otherEnd.Open(pipe, PLAT_FILE_READ_WRITE, PLAT_OPEN_EXISTING);
    opened.wait();
    return false;
}
} // namespace

// Nothing that is not a regular file is opened as one, and a named pipe is refused at once
// rather than waited on until some writer comes.
TEST(PlatFile, ANamedPipeIsRefusedWithoutWaiting)
{
    CTemporaryFolder folder;
    const std::string pipe = folder.File("pipe");
    ASSERT_TRUE(PlatMakeNamedPipe(pipe));
    EXPECT_TRUE(ReturnsWithoutTheOtherEnd(pipe,
                                          [&]
                                          {
                                              std::vector<uint8_t> contents;
                                              return PlatReadWholeFile(pipe, contents);
                                          }));
    EXPECT_TRUE(ReturnsWithoutTheOtherEnd(pipe,
                                          [&]
                                          {
                                              CPlatMappedFile mapped;
                                              return mapped.Open(pipe);
                                          }));
    // Each access is tried because a plain open blocks differently: a reader waits for a writer,
    // and a writer for a reader.
    for (EPlatFileAccess access : {PLAT_FILE_READ, PLAT_FILE_WRITE, PLAT_FILE_READ_WRITE})
        EXPECT_TRUE(ReturnsWithoutTheOtherEnd(pipe,
                                              [&]
                                              {
                                                  CPlatFileHandle file;
                                                  return file.Open(pipe, access, PLAT_OPEN_ALWAYS);
                                              }));
    EXPECT_EQ(PlatDescribeFileProblem(pipe), "it is a named pipe, not a file");
}

TEST(PlatFile, SaysWhyAFileCannotBeRead)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(PlatCreateFolders(folder.File("folder")));
    EXPECT_EQ(PlatDescribeFileProblem(folder.File("folder")), "it is a folder, not a file");
    EXPECT_EQ(PlatDescribeFileProblem("/dev/zero"), "it is a device, not a file");
    EXPECT_EQ(PlatDescribeFileProblem(folder.File("none")), "No such file or directory");
    std::vector<uint8_t> contents;
    // This device never reaches an end, so reading it whole would not finish; it has to be refused
    // by its type.
    EXPECT_FALSE(PlatReadWholeFile("/dev/zero", contents));
}

// A file its owner made read-only is not replaced, whoever runs the program.
TEST(PlatFile, AReadOnlyFileIsNotReplaced)
{
    CTemporaryFolder folder;
    const std::string path = folder.File("kept.txt");
    folder.Write("kept.txt", "old");
    // An empty text means that nothing stands in the way of a write.
    EXPECT_EQ(PlatDescribeWriteProblem(path), "");
    // A rename needs write permission on the folder, not on the file it replaces, so the system
    // alone would let the write through.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    EXPECT_EQ(PlatDescribeWriteProblem(path), "it is read-only");
    EXPECT_FALSE(PlatWriteFileAtomically(path, "new", 3));
    EXPECT_EQ(folder.Read("kept.txt"), "old");
    // The refusal leaves no temporary file behind, and the mode bits below are unchanged.
    EXPECT_TRUE(folder.Names("kept.txt.tmp").empty());
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::group_read |
                                                               std::filesystem::perms::others_read);
    EXPECT_EQ(PlatDescribeWriteProblem(folder.File("none/new.txt")), "its folder is missing");
}

// The log of headless message boxes is a file of the user home like any other: a named pipe in
// its place is not waited on, and the box is still answered.
TEST(PlatFile, AHeadlessBoxNeverWaitsOnItsLog)
{
    // The user home is shared by the whole process, so the old one is kept and put back at the
    // end.
    const std::string home = PlatUserHome();
    CTemporaryFolder folder;
    PlatSetUserHome(folder.Path());
    const std::string log = folder.File("messages.log");
    ASSERT_TRUE(PlatMakeNamedPipe(log));
    EXPECT_TRUE(ReturnsWithoutTheOtherEnd(
        log, [] { return PlatHeadlessMessageBox("text", "caption") != PLAT_IDOK; }));
    EXPECT_TRUE(std::filesystem::is_fifo(log));
    std::filesystem::remove(log);
    EXPECT_EQ(PlatHeadlessMessageBox("text", "caption"), PLAT_IDOK);
    // With the pipe gone the log is made as a regular file, holding only the second box's line.
    EXPECT_EQ(folder.Read("messages.log"), "[caption] text\n");
    PlatSetUserHome(home);
}
