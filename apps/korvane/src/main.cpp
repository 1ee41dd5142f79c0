// The program's entry: its identity into the global pointer table, the
// windowed framework, the application object, the main loop.

#include <basekit.h>

#include "app/CApplication.h"
#include "app/StartOptions.h"
#include "app/StartupFailure.h"
#include "panekit/window/WinApp.h"

KV_DEFINE_PGP()

namespace {

// The identity record: flags, short name, section name.
struct AppInfo {
    uint32_t flags;
    const char16_t* shortName;
    const char16_t* section;
};

constexpr uint32_t kProductFlags = 0x1000;
constexpr int32_t kInstance = 1;
constexpr AppInfo kAppInfo{kProductFlags, u"korvane", u"[Korvane8]"};
constexpr char16_t kShortName[] = u"korvane";
// The program's folders under the user's data and configuration folders;
// documents go straight into the user's documents folder.
constexpr char16_t kBundleName[] = u"/korvane";
constexpr char16_t kInstallDir[] = u"";

IMObject* Constant(const void* p)
{
    return static_cast<IMObject*>(const_cast<void*>(p));
}

} // namespace

int main(int argc, char** argv)
{
    // --help and --version answer before the display or any file is touched.
    int status = 0;
    if (AnswerStartOptions(argc, argv, &status))
        return status;

    pgp = GetGPAdr();
    InitGPPtrs();
    pgp[pAppInfo] = Constant(&kAppInfo);
    pgp[pszShortName] = Constant(kShortName);
    pgp[pszBundleName] = Constant(kBundleName);
    pgp[pszInstallDir] = Constant(kInstallDir);

    const int32_t started = InitWinApp(kInstance, nullptr, nullptr, 0, kShortName);
    if (started == kWinAppNoDisplay)
        return 1;
    if (started != 0)
        return 0;
    std::u16string failure;
    CApplication* app = MakeApplication(&failure);
    pgp[hApplication] = app;
    if (!app)
        return ReportStartupFailure(failure);
    return RunWinApp();
}
