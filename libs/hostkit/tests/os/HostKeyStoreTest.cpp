// The INI key store on its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "hostkit/KeyStore.h"

namespace {

// Each test uses its own file name under the store folder in HOME, so tests do not share saved
// data.
std::string StoreFile(const char* leaf)
{
    return std::string(std::getenv("HOME")) + "/store/" + leaf;
}

TEST(HostKeyStore, NamesWithLineBreaksAndBracketsSurviveTheFile)
{
    hk::KeyStore store(StoreFile("a.ini"));
    // The key holds backslashes, brackets, '=' and a line break, and the name holds '=', a line
    // break and brackets: characters that would otherwise end a line, open a section or split a
    // name from its value in the INI text.
    const std::string key = "Root\\[odd]\\k=1\nx";
    const std::string name = "na=me\n[%]";
    const std::vector<uint8_t> data = {1, 2, 0, 255};
    ASSERT_TRUE(store.WriteValue(key, name, 3, data));
    // An empty name is a value of its own beside the named one under the same key.
    ASSERT_TRUE(store.WriteValue(key, "", 4, {7, 0, 0, 0}));

    // A second store on the same file must read everything back from disk.
    hk::KeyStore again(StoreFile("a.ini"));
    std::vector<uint8_t> back;
    uint32_t kind = 0;
    ASSERT_TRUE(again.ReadValue(key, name, &back, &kind));
    EXPECT_EQ(back, data);
    EXPECT_EQ(kind, 3u);
    ASSERT_TRUE(again.ReadValue(key, "", &back, &kind));
    EXPECT_EQ(back.size(), 4u);

    std::stringstream text;
    text << std::ifstream(StoreFile("a.ini")).rdbuf();
    // Only three line breaks means the breaks inside the key and name were written escaped.
    size_t lines = 0;
    for (char c : text.str())
        lines += c == '\n';
    EXPECT_EQ(lines, 3u);                         // one section and two values
}

TEST(HostKeyStore, KeyPathsAreNormal)
{
    // Both kinds of separator are accepted, repeats collapse, and leading and trailing ones are
    // dropped.
    EXPECT_EQ(hk::NormalKeyPath("\\a//b\\\\c\\"), "a\\b\\c");
    EXPECT_EQ(hk::NormalKeyPath(""), "");
    hk::KeyStore store(StoreFile("b.ini"));
    // A path of separators alone normalizes to empty, so no key is made.
    EXPECT_FALSE(store.CreateKey("\\\\"));
    EXPECT_TRUE(store.CreateKey("A/B"));
    // Lookups ignore case, and making "A/B" also made its parent "A".
    EXPECT_TRUE(store.KeyExists("a\\b"));
    EXPECT_TRUE(store.KeyExists("A"));
    EXPECT_FALSE(store.KeyExists("A\\B\\C"));
}

TEST(HostKeyStore, AFailedSaveLeavesTheOldFile)
{
    hk::KeyStore store(StoreFile("c.ini"));
    ASSERT_TRUE(store.WriteValue("K", "v", 4, {1, 0, 0, 0}));
    // A store whose folder is a file cannot be written.
    std::ofstream(StoreFile("blocker")) << "x";
    // The folder part of this path is a plain file, so saving must fail.
    hk::KeyStore blocked(StoreFile("blocker") + "/d.ini");
    EXPECT_FALSE(blocked.WriteValue("K", "v", 4, {1, 0, 0, 0}));
    std::vector<uint8_t> back;
    uint32_t kind;
    // The first store's file still reads back after the other store failed to save.
    EXPECT_TRUE(store.ReadValue("K", "v", &back, &kind));
}

} // namespace
