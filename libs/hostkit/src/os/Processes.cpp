/*
 * Starts programs with posix_spawn and reaps them, splits a command line into arguments, and reads
 * the environment and the process's own arguments.
 */
#include "hostkit/Processes.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace hk {

namespace {

// Retries on EINTR; the exit status is discarded.
void WaitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

bool RunProgram(const std::string& path, const std::vector<std::string>& args, bool wait)
{
    if (path.empty())
        return false;
    // owned keeps the strings alive for argv's pointers; path becomes argv[0].
    std::vector<std::string> owned;
    owned.reserve(args.size() + 1);
    owned.push_back(path);
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // A bare name is looked up on PATH; a name with a folder is taken as is.
    int rc = path.find('/') == std::string::npos
        ? ::posix_spawnp(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ)
        : ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        return false;
    // Without wait, a detached thread still waits on the child so it does not stay a zombie; true
    // means only that the spawn succeeded.
    if (wait)
        WaitFor(pid);
    else
        std::thread(WaitFor, pid).detach();
    return true;
}

// Blanks split, double quotes group and are dropped, and \" gives a literal quote: a "b c" d\"e
// yields a, b c and d"e; "" alone yields one empty argument.
std::vector<std::string> SplitArguments(std::string_view text)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i >= text.size())
            break;
        std::string arg;
        bool quoted = false;
        for (; i < text.size(); ++i) {
            char c = text[i];
            if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
                arg += '"';
                ++i;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && (c == ' ' || c == '\t')) {
                break;
            } else {
                arg += c;
            }
        }
        out.push_back(std::move(arg));
    }
    return out;
}

bool EnvironmentValue(const std::string& name, std::string* value)
{
    const char* v = ::getenv(name.c_str());
    if (!v)
        return false;
    *value = v;
    return true;
}

std::vector<std::string> ProcessArguments()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    size_t start = 0;
    // Arguments are NUL-separated; the final NUL ends the loop without adding an empty entry,
    // while empty arguments in the middle are kept.
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        out.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

} // namespace hk
