// The main of every test program: each run, and each case within it, gets its
// own empty home and XDG folders, so that no test reads or writes the real
// user's settings and no case meets what an earlier one left there, and a
// display test run by the test command draws on the X server CTest gave it.
#include <gtest/gtest.h>

#include "KvTempHome.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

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

// A case runs in a home of its own, made when it starts and removed when it
// ends, whether the program runs it alone or after others: settings, logs,
// keys and drawings an earlier case (or the program it started) wrote stay
// with that case. Suite-wide set-up runs before the first case's home is
// made and keeps the run's.
class CaseHome : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_saved.clear();
        for (const char* name : kHomeVariables) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        m_root = MakeKvTempHome("kvcase");
        if (m_root.empty())
            std::abort();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        RemoveKvTempHome(m_root);
        m_root.clear();
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

private:
    static constexpr const char* kHomeVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                                      "XDG_RUNTIME_DIR"};
    std::string m_root;
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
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
    std::string display = ":";
    display.append(text, from, to == std::string::npos ? std::string::npos : to - from);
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
    ::testing::UnitTest::GetInstance()->listeners().Append(new CaseHome);
    return RUN_ALL_TESTS();
}
