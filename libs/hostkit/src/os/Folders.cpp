/*
 * Finds the user's standard folders: home, configuration and data homes, the temporary folder,
 * named user folders, and the running executable's path. Environment variables count only when
 * they hold absolute paths, with fixed fallbacks otherwise, and folders come back without trailing
 * slashes except a lone root. UserFolder reads user-dirs.dirs under ConfigHome, so XDG_CONFIG_HOME
 * moves that file too.
 */
#include "hostkit/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>

namespace hk {

namespace {

// An XDG variable counts only when it holds an absolute path.
std::string AbsoluteEnv(const char* name)
{
    const char* v = std::getenv(name);
    if (v && v[0] == '/')
        return v;
    return {};
}

std::string TrimSlash(std::string path)
{
    // Trailing slashes go but a lone slash stays: /home/u/ gives /home/u, and / stays /.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::string HomeFolder()
{
    std::string home = AbsoluteEnv("HOME");
    if (home.empty()) {
        // Without an absolute HOME the password database entry is used; failing that, the root
        // folder.
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
            home = pw->pw_dir;
    }
    return TrimSlash(home.empty() ? std::string("/") : home);
}

std::string ConfigHome()
{
    std::string v = AbsoluteEnv("XDG_CONFIG_HOME");
    return TrimSlash(v.empty() ? HomeFolder() + "/.config" : v);
}

std::string DataHome()
{
    std::string v = AbsoluteEnv("XDG_DATA_HOME");
    return TrimSlash(v.empty() ? HomeFolder() + "/.local/share" : v);
}

std::string TempFolder()
{
    std::string v = AbsoluteEnv("TMPDIR");
    return TrimSlash(v.empty() ? std::string("/tmp") : v);
}

std::string UserFolder(std::string_view key)
{
    const std::string home = HomeFolder();
    // For key DESKTOP the line must start with XDG_DESKTOP_DIR=.
    const std::string wanted = "XDG_" + std::string(key) + "_DIR=";
    std::ifstream in(ConfigHome() + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, wanted.size(), wanted) != 0)
            continue;
        std::string value = line.substr(wanted.size());
        // Only surrounding quotes are removed; anything escaped inside stays as written.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Only a leading $HOME is expanded: "$HOME/Music" gives the home folder plus /Music; other
        // values must already be absolute.
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        // A zero byte would cut the path where the system reads it, naming
        // another folder: such a line names none.
        if (!value.empty() && value[0] == '/' && value.find('\0') == std::string::npos)
            return TrimSlash(value);
    }
    if (key == "DESKTOP")
        return home + "/Desktop";
    if (key == "DOCUMENTS")
        return home + "/Documents";
    return home;
}

std::string ExecutablePath()
{
    char buf[PATH_MAX];
    // readlink writes no terminator, so the returned length sizes the string; failure or an empty
    // result gives an empty string.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, static_cast<size_t>(n));
}

} // namespace hk
