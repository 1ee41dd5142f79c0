// The main of every test program: each run gets its own empty home and XDG
// folders, so that no test reads or writes the real user's settings.
#include <gtest/gtest.h>

#include "KvTempHome.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TempHome : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_root = MakeKvTempHome("kvtest");
        if (m_root.empty())
            std::abort();
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    }

    void TearDown() override { RemoveKvTempHome(m_root); }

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
