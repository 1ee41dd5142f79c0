// The session manager reading arbitrary session.ini files: it never reads
// outside the text, keeps its numbers within their bounds and its strings
// within their length, and writes back a text it reads again unchanged.
//
// Input: the file's bytes.
#include <basekit.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCore.h"
#include "basekit/strings/IStr.h"
#include "panekit/session/ISessionMgr.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

std::string IniPath()
{
    static std::string path;
    if (path.empty()) {
        const std::string root = FuzzScratchFolder("kvfuzz-session");
        setenv("XDG_CONFIG_HOME", root.c_str(), 1);
        GetGPAdr();
        InitGPPtrs();
        static const char16_t bundle[] = u"/korvane";
        pgp[pszBundleName] = reinterpret_cast<IMObject*>(const_cast<char16_t*>(bundle));
        MakeSystemObject(0);
        pgp[hServices] = MakeServices();
        std::filesystem::create_directories(root + "/korvane");
        path = root + "/korvane/session.ini";
    }
    return path;
}

SESSIONDATA* Data(IMObject* mgr)
{
    return static_cast<SESSIONDATA*>(mgr->Msg(MSG_SessGetData, nullptr));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = IniPath();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    IMObject* mgr = MakeSessionMgr();
    Check(mgr != nullptr);
    SESSIONDATA* d = Data(mgr);
    for (int32_t v : {d->rbType, d->ttWaitMs, d->ttShowMs, d->rolloverDelay, d->textHeight, d->clipbdWidth})
        Check(v >= 0);
    Check(std::isfinite(d->aSaveMin));
    for (IStr* s : {d->uiDoc, d->newsDate, d->uiStyleName})
        Check(s->StrLength() <= 1024);
    const int32_t height = d->textHeight;
    const std::u16string doc = d->uiDoc->StrText();
    mgr->Msg(MSG_SessAllowSave, nullptr);
    mgr->Release();
    // What was written reads back the same.
    mgr = MakeSessionMgr();
    Check(Data(mgr)->textHeight == height);
    Check(doc == Data(mgr)->uiDoc->StrText());
    mgr->Release();
    return 0;
}
