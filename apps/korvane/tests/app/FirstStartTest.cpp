// The first start copies the installed start-up script into the user's data
// folder; whatever the user already has there stays untouched.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/FirstStart.h"

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file leaves the stream unopened, so this reads nothing and returns an empty string
    // rather than failing.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    // The temporary stream truncates any existing file and is closed at the end of this statement,
    // so the bytes are on disk before the next line reads them.
    std::ofstream(path, std::ios::binary) << bytes;
}

class FirstStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place and makes the folder. When it returns null,
        // ASSERT_NE ends SetUp and the test body does not run.
        char tmpl[] = "/tmp/kvfirst.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_installed = m_dir + "/share/korvane.ini";
        std::filesystem::create_directories(m_dir + "/share");
        // The installed script's bytes are "END\n", so a copy can be recognised by its content.
        WriteAll(m_installed, "END\n");
    }
    // remove_all also takes away the folders, files and links the tests made inside m_dir.
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string m_dir;
    std::string m_installed;
};

} // namespace

TEST_F(FirstStart, CopiesTheInstalledScriptIntoNewFoldersOnlyTheUserMayWrite)
{
    // Neither data nor data/korvane exists yet, so the copy has to create both folders.
    const std::string to = m_dir + "/data/korvane/korvane.ini";
    ASSERT_TRUE(CopyOnFirstStart(m_installed, to));
    EXPECT_EQ(ReadAll(to), "END\n");
    struct stat st;
    ASSERT_EQ(stat(to.c_str(), &st), 0);
    // 022 masks the group and other write bits, so the copied file must be writable by its owner
    // alone.
    EXPECT_EQ(st.st_mode & 022, 0u);
    ASSERT_EQ(stat((m_dir + "/data/korvane").c_str(), &st), 0);
    // 077 masks every group and other bit, so the new folder must grant them nothing at all.
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(FirstStart, NeverReplacesWhatTheUserHas)
{
    const struct Case {
        const char* name;
        bool link;   // a link that points nowhere rather than a file
    } cases[] = {{"the user's own script", false}, {"a link to a missing file", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string to = m_dir + "/mine.ini";
        // This clears the previous case's file or link. remove deletes a link itself, not its
        // target.
        std::filesystem::remove(to);
        if (c.link)
            std::filesystem::create_symlink(m_dir + "/nowhere.ini", to);
        else
            WriteAll(to, "// mine\nEND\n");
        // An existing target still counts as success, even though nothing is copied.
        EXPECT_TRUE(CopyOnFirstStart(m_installed, to));
        if (c.link) {
            EXPECT_TRUE(std::filesystem::is_symlink(to));
            // The copy must not have written through the dangling link and so created its target.
            EXPECT_FALSE(std::filesystem::exists(m_dir + "/nowhere.ini"));
        } else {
            EXPECT_EQ(ReadAll(to), "// mine\nEND\n");
        }
    }
}

TEST_F(FirstStart, WithoutAnInstalledScriptNothingIsMade)
{
    const std::string to = m_dir + "/data/korvane.ini";
    // A missing source gives false and must not create the target.
    EXPECT_FALSE(CopyOnFirstStart(m_dir + "/share/absent.ini", to));
    EXPECT_FALSE(std::filesystem::exists(to));
}
