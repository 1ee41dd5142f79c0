// The typed-value scanner over arbitrary text, with script variables that
// refer to each other and to themselves. The first byte chooses the kind and
// the buffer size; the rest is UTF-16 text. Every scan ends, writes no more
// than its buffer holds, and counts no more values than the scanner keeps.
#include "FuzzCore.h"

#include <drawkit.h>

#include <cstring>
#include <string>

#include "drawkit/script/ICmdScanExpr.h"

namespace {

constexpr int32_t kMaxBuffer = 4;
constexpr int32_t kMaxValues = 10;
constexpr double kGuard = -12345.0;

struct ScanCore {
    ScanCore()
    {
        FuzzCoreObjects();
        auto* scripts = MakeScriptMgr();
        pgp[hScriptMgr] = scripts;
        scripts->ScriptSetVar(u"W", u"4");
        scripts->ScriptSetVar(u"P", u"1,2");
        scripts->ScriptSetVar(u"E", u"1+2*$(W)");
        scripts->ScriptSetVar(u"R", u"1,$(R)");
        scripts->ScriptSetVar(u"S", u"$(S)");
        scanner = MakeCmdScanExpr();
        FuzzCheck(scanner != nullptr);
    }
    ICmdScanExpr* scanner;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScanCore core;
    if (size < 1)
        return 0;
    const int32_t kind = (data[0] & 1) ? kScanKindInt : (data[0] >> 1) & 3;
    const int32_t maxCount = (data[0] >> 3) % (kMaxBuffer + 1);
    std::u16string text((size - 1) / 2, u'\0');
    std::memcpy(text.data(), data + 1, text.size() * 2);
    text = text.c_str();   // up to the first NUL, as a caller's text ends

    double out[kMaxBuffer + 1];
    for (double& v : out)
        v = kGuard;
    char16_t stop = u'#';
    const char16_t* p = text.c_str();
    MSGS_CmdMgrScan m{&p, kind, out, maxCount, &stop};
    const int32_t n = core.scanner->CmdMgrScan(&m);
    FuzzCheck(p == text.c_str());
    FuzzCheck(n >= 0 && n <= kMaxValues);
    FuzzCheck(std::memcmp(&out[kMaxBuffer], &kGuard, sizeof kGuard) == 0);
    FuzzCheck(n == 0 ? (stop == u'#' || (maxCount == 0 && stop == 0)) : stop == 0);
    return 0;
}
