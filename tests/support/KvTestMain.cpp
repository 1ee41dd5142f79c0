// The main of every test program: each run gets its own empty home and XDG
// folders, so that no test reads or writes the real user's settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TempHome : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kvtest-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            std::abort();
        m_root = tmpl;
        const char* kinds[][2] = {
            {"HOME", ""},
            {"XDG_CONFIG_HOME", "/.config"},
            {"XDG_DATA_HOME", "/.local/share"},
            {"XDG_CACHE_HOME", "/.cache"},
            {"XDG_RUNTIME_DIR", "/run"},
        };
        for (auto& kind : kinds) {
            std::string path = m_root + kind[1];
            std::filesystem::create_directories(path);
            setenv(kind[0], path.c_str(), 1);
        }
        std::filesystem::permissions(m_root + "/run", std::filesystem::perms::owner_all);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    }

    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

private:
    std::string m_root;
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TempHome);
    return RUN_ALL_TESTS();
}
