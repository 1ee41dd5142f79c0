// The program's own options, as a user meets them on a terminal: answered
// on the right stream with the right status, before any window or file.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Slurp(int fd)
{
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        text.append(buf, size_t(n));
    return text;
}

// Runs the program with the arguments and an environment without a display.
Ran RunKorvane(const std::vector<std::string>& args)
{
    Ran ran;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return ran;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v(*e);
        if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0)
            env.push_back(v);
    }
    std::vector<char*> envp, argv;
    for (std::string& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = KV_KORVANE_PATH;
    std::vector<std::string> owned(args);
    argv.push_back(program.data());
    for (std::string& a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    if (spawned == 0) {
        // The program writes little: reading one stream to its end and then
        // the other cannot fill a pipe.
        ran.out = Slurp(out[0]);
        ran.err = Slurp(err[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    close(out[0]);
    close(err[0]);
    return ran;
}

bool EmptyOrAbsent(const char* variable)
{
    const char* dir = std::getenv(variable);
    if (!dir)
        return true;
    std::error_code ec;
    const std::filesystem::path korvane = std::filesystem::path(dir) / "korvane";
    return !std::filesystem::exists(korvane, ec) || std::filesystem::is_empty(korvane, ec);
}

} // namespace

TEST(ProgramOptions, HelpVersionAndUnknownOptionsAnswerAtOnceWithoutFilesOrWindows)
{
    const struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* onOut;   // expected at the start of standard output
        const char* onErr;   // expected somewhere in standard error
    } cases[] = {
        {"--help", {"--help"}, 0, "Usage: korvane", ""},
        {"--version", {"--version"}, 0, "Korvane 8.0", ""},
        {"--help after a document", {"/tmp/none.kvdwg", "--help"}, 0, "Usage: korvane", ""},
        {"an unknown option", {"--frobnicate"}, 2, "", "unknown option '--frobnicate'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ran ran = RunKorvane(c.args);
        EXPECT_EQ(ran.status, c.status);
        EXPECT_EQ(ran.out.rfind(c.onOut, 0), 0u) << ran.out;
        EXPECT_NE(ran.err.find(c.onErr), std::string::npos) << ran.err;
        if (c.status == 2) {
            EXPECT_NE(ran.err.find("Usage: korvane"), std::string::npos);
        }
    }
    // Nothing of the program's own was written into the user's folders.
    EXPECT_TRUE(EmptyOrAbsent("XDG_DATA_HOME"));
    EXPECT_TRUE(EmptyOrAbsent("XDG_CONFIG_HOME"));
}
