// The program's entry: its identity into the global pointer table, the
// windowed framework, the application object, the main loop.

#include <basekit.h>

#include "app/CApplication.h"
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

int main()
{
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
    CApplication* app = MakeApplication();
    pgp[hApplication] = app;
    if (!app)
        return 0;
    return RunWinApp();
}
