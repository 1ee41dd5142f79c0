#pragma once
// The updater a packager may install in the resource folder. This build
// installs none: updates come with the system's software packages.

#include <string>

// Where an installed updater sits.
constexpr char16_t kUpdaterPath[] = u"%RscPath/update";

enum class UpdaterStart {
    kStarted,
    kNotInstalled,
    kRefused,      // it may be changed by others, or is no plain file
    kFailed,       // the system could not start it
};

// Starts the updater at the (expanded) path with the one argument
// "-update", without waiting, through the system object; only a file that
// passes the plug-in rule (owned by the user or root, writable by nobody
// else, checked on the resolved path) is started.
UpdaterStart StartUpdater(const std::u16string& path);

// What the application does when asked to run the updater: start it and
// end the program, or, when it did not start, tell the user why and go on.
// True when the updater started.
bool RunUpdater(const std::u16string& path);
