// The main of every test program: each run gets its own empty home and XDG
// folders, so that no test reads or writes the real user's settings, and a
// display test run by the test command draws on the X server CTest gave it.
#include <gtest/gtest.h>

#include "KvTempHome.h"

#include <cstdio>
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

// The test command runs the display tests side by side, each on a virtual
// X server no other test uses meanwhile: CTest names it in the test's
// resource "xdisplay" ("id:<display number>,slots:1",
// tests/support/ctest-xvfb). Such a test draws there through the X11 driver.
// Without the resource the test keeps the DISPLAY it was started with.
// Answers false when the resource is given but names no display number.
bool UseGivenDisplay()
{
    const char* given = std::getenv("CTEST_RESOURCE_GROUP_0_XDISPLAY");
    if (!given)
        return true;
    const std::string text(given);
    const std::string key = "id:";
    const size_t from = text.rfind(key, 0) == 0 ? key.size() : std::string::npos;
    const size_t to = from == std::string::npos ? from : text.find_first_not_of("0123456789", from);
    if (from == std::string::npos || to == from || (to != std::string::npos && text[to] != ','))
        return false;
    const std::string display = ":" + text.substr(from, to - from);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (!UseGivenDisplay()) {
        std::fprintf(stderr, "CTEST_RESOURCE_GROUP_0_XDISPLAY names no display: %s\n",
                     std::getenv("CTEST_RESOURCE_GROUP_0_XDISPLAY"));
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TempHome);
    return RUN_ALL_TESTS();
}
