/*
 * Starts the updater found at a given path, but only after checking the file it names. RunUpdater
 * turns the outcome into either a quit request or an alert that gives the reason. StartUpdater
 * sorts the file into not installed, refused, failed or started, and it runs the resolved path
 * with the "-update" argument.
 */
#include "update/Updater.h"

#include <basekit.h>

#include "basekit/system/ISystem.h"
#include "hostkit/Modules.h"
#include "hostkit/Utf.h"
#include "panekit/dialogs/StdBoxes.h"

namespace {

constexpr char16_t kUpdateArgument[] = u"-update";
constexpr char16_t kUpdaterTitle[] = u"Updates";
constexpr char16_t kUpdaterNone[] = u"Korvane is updated through your system's software packages.";
constexpr char16_t kUpdaterRefused[] =
    u"The updater in the resource folder was not started: it must belong to you or to the system, "
    u"and nobody else may change it.";
constexpr char16_t kUpdaterFailed[] = u"The updater in the resource folder could not be started.";

}  // namespace

UpdaterStart StartUpdater(const std::u16string& path)
{
    // An empty path, as from an expansion with no services object, means no updater.
    if (path.empty())
        return UpdaterStart::kNotInstalled;
    std::string real;
    switch (hk::JudgeFileTrust(hk::Utf16ToUtf8(path), &real)) {
    case hk::FileTrust::kTrusted: break;
    // A missing file is reported as "no updater" rather than as a refusal.
    case hk::FileTrust::kMissing: return UpdaterStart::kNotInstalled;
    case hk::FileTrust::kNotRegular:
    case hk::FileTrust::kForeignOwner:
    case hk::FileTrust::kWritableByOthers:
    // Not a plain file, owned by someone other than the user or the system, writable by others, or
    // in a folder that others can change.
    case hk::FileTrust::kUnsafeFolder: return UpdaterStart::kRefused;
    }
    IMObject* system = pgp[hSystem];
    if (!system)
        return UpdaterStart::kFailed;
    // The resolved path runs, the one that was checked; the program does
    // not wait for it.
    const std::u16string checked = hk::Utf8ToUtf16(real);
    // The resolved path that was judged is the one that runs, not the path that was given.
    MSGS_SysRunProgram run{checked.c_str(), kUpdateArgument, 0};
    return MsgBool(system->Msg(MSG_SysRunProgram, &run)) ? UpdaterStart::kStarted : UpdaterStart::kFailed;
}

bool RunUpdater(const std::u16string& path)
{
    const char16_t* why = nullptr;
    switch (StartUpdater(path)) {
    case UpdaterStart::kStarted:
        // The program ends for the updater only once the updater runs.
        if (IMObject* system = pgp[hSystem])
            system->Msg(MSG_SysQuit, nullptr);
        return true;
    case UpdaterStart::kNotInstalled: why = kUpdaterNone; break;
    case UpdaterStart::kRefused: why = kUpdaterRefused; break;
    case UpdaterStart::kFailed: why = kUpdaterFailed; break;
    }
    // Every outcome except a started updater ends here with an alert giving its reason, and the
    // program keeps running.
    MakeDlgAlert(kUpdaterTitle, why, nullptr);
    return false;
}
