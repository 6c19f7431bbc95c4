/*
 * Checks CCoreFile on real files in a temporary folder: what the open modes do to existing and
 * missing files, how names are matched, how reads are split and how a file is mapped. The tests
 * open a file, use it and compare the bytes with what was written. Read depends on its
 * surroundings: while an application exists it works in chunks and services the sound around them,
 * and otherwise it reads in one go.
 */
#include "core/CoreFile.h"

#include "tests/core/CoreTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(CoreFile, OpenModesFollowTheirCreationRules)
{
    CTemporaryFolder folder;
    struct SCase
    {
        int32_t mode;
        bool existing;
        bool opens;
        const char* contentsAfter; // null: no file
    };
    // The modes ending in NEW empty an existing file, while the others keep "old". A failed open
    // must not leave a new file behind, and the unknown mode 6 must not touch the existing one.
    const SCase cases[] = {
        {CORE_FILE_READ, false, false, nullptr},
        {CORE_FILE_READ, true, true, "old"},
        {CORE_FILE_WRITE_NEW, false, true, ""},
        {CORE_FILE_WRITE_NEW, true, true, ""},
        {CORE_FILE_WRITE, false, true, ""},
        {CORE_FILE_WRITE, true, true, "old"},
        {CORE_FILE_WRITE_OPEN, true, true, "old"},
        {CORE_FILE_READ_WRITE, false, false, nullptr},
        {CORE_FILE_READ_WRITE, true, true, "old"},
        {CORE_FILE_READ_WRITE_NEW, true, true, ""},
        {6, true, false, "old"},
    };
    int number = 0;
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "mode " << test.mode << (test.existing ? " existing" : " missing"));
        // A fresh name per case keeps a file made by one case from counting as existing in the
        // next.
        const std::string name = "file" + std::to_string(number++);
        if (test.existing)
            folder.Write(name, "old");
        CCoreFile file;
        EXPECT_EQ(file.Open(folder.File(name).c_str(), test.mode), test.opens);
        EXPECT_EQ(file.IsOpen(), test.opens);
        // Also runs after a failed open, so Close has to cope with no file being open.
        file.Close();
        EXPECT_EQ(std::filesystem::exists(folder.File(name)), test.contentsAfter != nullptr);
        if (test.contentsAfter)
        {
            EXPECT_EQ(folder.Read(name), test.contentsAfter);
        }
    }
    CCoreFile file;
    EXPECT_FALSE(file.Open(folder.Path().c_str(), CORE_FILE_READ)) << "a folder is not a file";
    EXPECT_FALSE(file.Open(nullptr, CORE_FILE_READ));
}

TEST(CoreFile, NamesAreFoundIgnoringCaseAndWithBackslashes)
{
    CTemporaryFolder folder;
    folder.Write("Data/USEng.dta", "text");
    CCoreFile file;
    ASSERT_TRUE(file.Open((folder.Path() + "\\DATA\\useng.DTA").c_str(), CORE_FILE_READ));
    char buffer[8] = {};
    // The file holds 4 of the 8 bytes asked for. The zeroed buffer supplies the terminator for the
    // comparison below.
    EXPECT_EQ(file.Read(buffer, 1, 8), 4u);
    EXPECT_STREQ(buffer, "text");

    // The first file is still open at this point, and Open must succeed all the same.
    ASSERT_TRUE(file.Open((folder.Path() + "\\data\\NEW.txt").c_str(), CORE_FILE_WRITE_NEW));
    EXPECT_EQ(file.Write("abc", 1, 3), 3u);
    file.Close();
    EXPECT_EQ(folder.Read("Data/NEW.txt"), "abc") << "a new file goes into the folder found";
}

TEST(CoreFile, ReadsInChunksKeepingTheSoundAlive)
{
    CTemporaryFolder folder;
    std::string contents(40000, '\0');
    // The values step by 7 and wrap, so neighbouring bytes differ and a slightly shifted read
    // fails the comparison.
    for (size_t i = 0; i < contents.size(); ++i)
        contents[i] = static_cast<char>(i * 7);
    folder.Write("big", contents);
    CCoreFile file;
    ASSERT_TRUE(file.Open(folder.File("big").c_str(), CORE_FILE_READ));
    std::vector<char> buffer(50000);
    {
        CFakeApplication application;
        EXPECT_EQ(file.Read(buffer.data(), 1, 0), 0u);
        EXPECT_TRUE(application.m_services.empty());
        // The result counts bytes and not items: 10000 items of 4 bytes give 40000.
        EXPECT_EQ(file.Read(buffer.data(), 4, 10000), 40000u);
        ASSERT_EQ(application.m_services.size(), 6u)
            << "before and after each of 16384, 16384, 7232";
        for (const auto& service : application.m_services)
        {
            EXPECT_EQ(service.sound, 1);
            EXPECT_EQ(service.video | service.screen | service.mouse, 0);
        }
        EXPECT_EQ(std::memcmp(buffer.data(), contents.data(), contents.size()), 0);

        application.m_services.clear();
        EXPECT_EQ(file.Seek(30000, 0), 30000u);
        // Only 10000 bytes remain after position 30000. They fit into the first chunk, and its
        // short count ends the loop after one pair of services.
        EXPECT_EQ(file.Read(buffer.data(), 1, 20000), 10000u)
            << "the end of the file stops the read";
        EXPECT_EQ(application.m_services.size(), 2u);
    }
    // Origin 2 counts from the end, so 40000 - 100 gives 39900. Origin 0 counts from the start,
    // where -1 is refused.
    EXPECT_EQ(file.Seek(-100, 2), 39900u);
    EXPECT_EQ(file.Read(buffer.data(), 1, 500), 100u) << "without an application one read";
    EXPECT_EQ(file.Seek(-1, 0), CORE_FILE_INVALID_POSITION);
    // The product is 2 to the power of 32, which would wrap to 0 in 32 bits.
    EXPECT_EQ(file.Read(buffer.data(), 0x10000, 0x10000), 0u)
        << "a request beyond 32 bits reads nothing";
}

TEST(CoreFile, MapsTheWholeFileReadOnly)
{
    CTemporaryFolder folder;
    folder.Write("mapped", "mapped bytes");
    folder.Write("empty", "");
    CCoreFile file;
    EXPECT_EQ(file.Map(), nullptr) << "nothing open";
    ASSERT_TRUE(file.Open(folder.File("mapped").c_str(), CORE_FILE_READ));
    const void* view = file.Map();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::memcmp(view, "mapped bytes", 12), 0);
    file.Unmap();
    file.Close();
    ASSERT_TRUE(file.Open(folder.File("empty").c_str(), CORE_FILE_READ));
    // A file of zero length has nothing to map, so null comes back although it is open.
    EXPECT_EQ(file.Map(), nullptr);
}
