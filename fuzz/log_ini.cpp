// The log manager reading arbitrary log.ini files on the desktop. Whatever
// the file holds, making the manager reads it and ends. Where the file names
// a plain file in the user's application data ("~/name", the line end an
// editor adds after it not counted), the log written goes there, readable by
// the user alone; other files are only read, never logged into, so that a
// run never writes outside its own folder.
//
// Input: the file's bytes.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzCore.h"
#include "basekit/log/ILogMgr.h"
#include "basekit/services/Services.h"

namespace {

struct Desktop {
    Desktop()
    {
        home = FuzzScratchFolder("kvfuzzlog");
        // The system object reads the user's folders when it is made.
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        std::filesystem::create_directories(home + "/Desktop");
        ini = home + "/Desktop/log.ini";
        FuzzCoreObjects();
    }
    std::string home;
    std::string ini;
};

// "~/" and a plain name, with only blanks and line ends after it.
std::string HomeLogName(std::string_view file)
{
    const size_t end = file.find_last_not_of(" \t\r\n");
    if (end == std::string_view::npos)
        return {};
    file = file.substr(0, end + 1);
    if (file.substr(0, 2) != "~/" || file.size() == 2)
        return {};
    const std::string_view name = file.substr(2);
    if (name == "." || name == "..")
        return {};
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain)
            return {};
    }
    return std::string(name);
}

std::string Expanded(const std::u16string& spec)
{
    char16_t out[kSvcMaxPath] = {};
    MSGS_SvcExpandPath m{out, spec.c_str()};
    pgp[hServices]->Msg(MSG_SvcExpandPath, &m);
    std::string path;
    for (const char16_t* c = out; *c; ++c) {
        if (*c > 0x7F)
            return {};
        path += char(*c);
    }
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Desktop desk;
    {
        std::ofstream out(desk.ini, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    ::chmod(desk.ini.c_str(), 0600);
    const std::string name = HomeLogName(std::string_view(reinterpret_cast<const char*>(data), size));
    IMObject* log = MakeLogMgr();
    FuzzCheck(log != nullptr);
    const std::u16string spec = u"~/" + std::u16string(name.begin(), name.end());
    const std::string target = name.empty() ? std::string() : Expanded(spec);
    // The application data folder lies in this run's home folder.
    if (!target.empty() && target.compare(0, desk.home.size() + 1, desk.home + "/") == 0) {
        // The log goes into a folder that is there; it makes none.
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        MSGS_LogText line{u"kvfuzz line"};
        log->Msg(MSG_LogText, &line);
        struct stat st {};
        FuzzCheck(::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0077) == 0);
        std::ifstream in(target, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        FuzzCheck(all.str().find("kvfuzz line") != std::string::npos);
        ::unlink(target.c_str());
    }
    log->Release();
    return 0;
}
