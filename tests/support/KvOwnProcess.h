#pragma once
// What only a new process shows: a case that checks a process-wide value as
// the program starts with it (a remembered address or path, empty at start)
// runs in a process of its own, started from this test program, whatever
// the process that asks ran before. The case is a disabled one, so that it
// runs only when asked for.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// Runs the disabled case `name` ("Suite.DISABLED_Case") of this program in a
// new process; a success when it ran and passed.
inline ::testing::AssertionResult RunCaseInOwnProcess(const std::string& name)
{
    std::string self(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n <= 0)
        return ::testing::AssertionFailure() << "this program's own path is unknown";
    self.resize(size_t(n));
    const std::string command = "'" + self + "' --gtest_also_run_disabled_tests --gtest_filter='" + name + "' 2>&1";
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return ::testing::AssertionFailure() << "the case's process could not be started";
    std::string log;
    char buf[512];
    while (size_t got = fread(buf, 1, sizeof buf, child))
        log.append(buf, got);
    const int status = pclose(child);
    if (status != 0 || log.find("[  PASSED  ] 1 test") == std::string::npos)
        return ::testing::AssertionFailure() << name << " in its own process:\n" << log;
    return ::testing::AssertionSuccess();
}
