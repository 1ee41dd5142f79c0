// The settings manager reading arbitrary settings files: every value it
// answers is one line, and the file it writes back reads into the same
// rows, so writing it again gives the same file.
//
// Input: the file's bytes.
#include <basekit.h>

#include <fstream>
#include <sstream>
#include <string>

#include "FuzzCore.h"
#include "basekit/settings/ISettingsMgr.h"
#include "basekit/strings/IStr.h"

namespace {

struct SettingsFile {
    SettingsFile()
    {
        path = FuzzScratchFolder("kvfuzzstg") + "/settings.ini";
        wide.assign(path.begin(), path.end());
    }
    std::string path;
    std::u16string wide;
};

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Reads the file and lets the manager write it back when released.
void ReadAndWrite(const std::u16string& path)
{
    ISettingsMgr* mgr = MakeSettingsMgr(path.c_str());
    FuzzCheck(mgr != nullptr);
    for (const char16_t* key : {u"a", u"Name", u"Window"}) {
        const char16_t* v = mgr->StgGetText(u"Application", key, u"");
        FuzzCheck(v != nullptr);
        const std::u16string_view value(v);
        FuzzCheck(value.find_first_of(u"\r\n") == std::u16string_view::npos);
    }
    mgr->Release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    static SettingsFile file;
    {
        std::ofstream out(file.path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    ReadAndWrite(file.wide);
    const std::string first = Slurp(file.path);
    ReadAndWrite(file.wide);
    FuzzCheck(Slurp(file.path) == first);
    return 0;
}
