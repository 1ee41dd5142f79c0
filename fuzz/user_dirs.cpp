// The user folders read from user-dirs.dirs over arbitrary files: each answer
// is an absolute path without a trailing "/" or a line end, and a folder the
// file does not name is the home folder's default for it.
//
// Input: the file.
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <string_view>

#include <hostkit/Folders.h>

#include "FuzzCore.h"

namespace {

constexpr char kHome[] = "/home/kvfuzz";

std::string DirsFile()
{
    static std::string path;
    if (path.empty()) {
        const std::string root = FuzzScratchFolder("kvfuzzdirs");
        setenv("XDG_CONFIG_HOME", root.c_str(), 1);
        setenv("HOME", kHome, 1);
        path = root + "/user-dirs.dirs";
    }
    return path;
}

bool NamesKey(std::string_view file, std::string_view key)
{
    const std::string wanted = "XDG_" + std::string(key) + "_DIR=";
    size_t at = 0;
    while (at <= file.size()) {
        const size_t end = std::min(file.find('\n', at), file.size());
        if (file.substr(at, end - at).substr(0, wanted.size()) == wanted)
            return true;
        at = end + 1;
    }
    return false;
}

void CheckFolder(std::string_view file, std::string_view key, const std::string& fallback)
{
    const std::string folder = hk::UserFolder(key);
    FuzzCheck(!folder.empty() && folder[0] == '/');
    FuzzCheck(folder == "/" || folder.back() != '/');
    FuzzCheck(folder.find('\n') == std::string::npos);
    // A path is handed to the system as a C string: a zero inside would
    // name another folder.
    FuzzCheck(folder.find('\0') == std::string::npos);
    if (!NamesKey(file, key))
        FuzzCheck(folder == fallback);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = DirsFile();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::string home = kHome;
    CheckFolder(file, "DOCUMENTS", home + "/Documents");
    CheckFolder(file, "DESKTOP", home + "/Desktop");
    CheckFolder(file, "MUSIC", home);
    return 0;
}
