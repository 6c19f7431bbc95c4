#include "plat/PlatRegistryStore.h"

#include "tests/support/TemporaryFolder.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
const char* kKey = "Software\\Corvix Interactive\\Lexavant v2.0";

std::string Text(const CPlatRegistryStore::Value& value)
{
    return std::string(value.data.begin(), value.data.end());
}
} // namespace

TEST(PlatRegistryStore, TypedValuesSurviveAReloadAndIgnoreCase)
{
    CTemporaryFolder folder;
    const std::string file = folder.File("registry.reg");
    {
        CPlatRegistryStore store(file);
        EXPECT_FALSE(store.SetValue(kKey, "Path", PLAT_REG_SZ, "x", 2));
        ASSERT_TRUE(store.CreateKey(kKey));
        const std::string path = "/opt/lexavant \"quoted\" \\ tab\t";
        ASSERT_TRUE(store.SetValue(kKey, "Path", PLAT_REG_SZ, path.c_str(), path.size() + 1));
        const uint32_t number = 0x01020304;
        ASSERT_TRUE(store.SetValue(kKey, "Window Width", PLAT_REG_DWORD, &number, 4));
        const uint8_t blob[] = {0, 255, 7};
        ASSERT_TRUE(store.SetValue(kKey, "Blob", PLAT_REG_BINARY, blob, 3));
    }
    CPlatRegistryStore store(file);
    EXPECT_TRUE(store.KeyExists("software\\corvix interactive"));
    CPlatRegistryStore::Value value;
    ASSERT_TRUE(store.QueryValue("SOFTWARE\\Corvix Interactive\\Lexavant V2.0", "path", &value));
    EXPECT_EQ(value.type, PLAT_REG_SZ);
    EXPECT_EQ(Text(value), std::string("/opt/lexavant \"quoted\" \\ tab\t") + '\0');
    ASSERT_TRUE(store.QueryValue(kKey, "Window Width", &value));
    EXPECT_EQ(value.type, PLAT_REG_DWORD);
    EXPECT_EQ(value.data, (std::vector<uint8_t>{4, 3, 2, 1}));
    ASSERT_TRUE(store.QueryValue(kKey, "Blob", &value));
    EXPECT_EQ(value.type, PLAT_REG_BINARY);
    EXPECT_EQ(value.data, (std::vector<uint8_t>{0, 255, 7}));
    EXPECT_TRUE(store.DeleteValue(kKey, "BLOB"));
    EXPECT_FALSE(store.QueryValue(kKey, "Blob", nullptr));
}

TEST(PlatRegistryStore, DamagedLinesAreSkippedAndTheOriginalIsKept)
{
    CTemporaryFolder folder;
    const std::string damaged =
        "[Software\\Game]\n\"Good\"=dword:0000002a\n\"Bad\"=dword:zz\ngarbage\n";
    folder.Write("registry.reg", damaged);
    CPlatRegistryStore store(folder.File("registry.reg"));
    CPlatRegistryStore::Value value;
    ASSERT_TRUE(store.QueryValue("Software\\Game", "Good", &value));
    EXPECT_EQ(value.data[0], 42);
    EXPECT_FALSE(store.QueryValue("Software\\Game", "Bad", nullptr));
    const uint32_t number = 1;
    ASSERT_TRUE(store.SetValue("Software\\Game", "New", PLAT_REG_DWORD, &number, 4));
    const std::vector<std::string> kept = folder.Names("registry.reg.damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(folder.Read(kept[0]), damaged);
}
