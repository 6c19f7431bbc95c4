/*
 * Checks loading a file into memory and finding the install path. The loader is run on temporary
 * files, and the path is looked up in the machine's registry store and through the override that
 * takes precedence over it.
 */
#include "wordgame/FileLoader.h"
#include "wordgame/RegistryValue.h"

#include "plat/PlatRegistryStore.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

TEST(FileLoader, LoadsSizeWordThenBytes)
{
    CTemporaryFolder folder;
    folder.Write("Words.daw", "abcdef");
    folder.Write("Empty.daw", "");
    // The file is asked for with a backslash and in another case than it was written, and must
    // still be found.
    uint8_t* loaded = LoadFileToMemory((folder.Path() + "\\words.DAW").c_str());
    ASSERT_NE(loaded, nullptr);
    // The size sits in the four bytes before the contents. An empty file therefore still gives a
    // block, with size 0, while a missing one gives null.
    EXPECT_EQ(LoadedFileSize(loaded), 6u);
    EXPECT_EQ(std::memcmp(loaded + 4, "abcdef", 6), 0);
    std::free(loaded);

    uint8_t* empty = LoadFileToMemory(folder.File("Empty.daw").c_str());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(LoadedFileSize(empty), 0u);
    std::free(empty);

    EXPECT_EQ(LoadFileToMemory(folder.File("Missing.daw").c_str()), nullptr);
}

TEST(RegistryValue, InstallPathComesFromTheRegistryUnlessOverridden)
{
    const std::string key = kLexavantRegistryKey;
    std::string path;
    // An override or a stored value left from elsewhere would answer the first lookup, so both are
    // cleared.
    ClearInstallPathOverride();
    CPlatRegistryStore::Machine().DeleteValue(key, "Path");
    EXPECT_EQ(GetInstallPath(&path), REGISTRY_NOT_FOUND);

    ASSERT_TRUE(CPlatRegistryStore::Machine().CreateKey(key));
    const char install[] = "/opt/lexavant";
    ASSERT_TRUE(
        CPlatRegistryStore::Machine().SetValue(key, "Path", PLAT_REG_SZ, install, sizeof install));
    ASSERT_EQ(GetInstallPath(&path), REGISTRY_SUCCESS);
    EXPECT_EQ(path, "/opt/lexavant");
    ASSERT_TRUE(GetLexiconFilePath("NAList.daw", &path));
    EXPECT_EQ(path, "/opt/lexavant/OrvexNA/NAList.daw");

    char small[4];
    uint32_t size = sizeof small;
    EXPECT_EQ(ReadRegistryValue((key + "\\Path").c_str(), small, &size), REGISTRY_MORE_DATA);
    // The size needed counts the closing zero: 13 characters and 1 make 14, against a buffer of 4.
    EXPECT_EQ(size, sizeof install);

    SetInstallPathOverride("/tmp/other");
    ASSERT_EQ(GetInstallPath(&path), REGISTRY_SUCCESS);
    EXPECT_EQ(path, "/tmp/other");
    ClearInstallPathOverride();
}
