#pragma once
// The shell services of the window manager (see panekit/shell/IShellSvc.h).
// The window manager owns one and passes it the shell ids unchanged.
//
// Helper programs (the opener, the desktop's database updaters) start
// through the runner the service is made with; the window manager's runner
// starts them with an argument vector, so a file name or an address is one
// argument and never changes the command.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <basekit.h>

#include "panekit/shell/IShellSvc.h"

class CShellSvc : public IMObject {
public:
    // program (looked up on PATH), its arguments, whether to wait for its
    // end; answers whether it started.
    using Runner = std::function<bool(const std::string& program, const std::vector<std::string>& args, bool wait)>;

    explicit CShellSvc(Runner runner);

    void* Msg(MSGDISPATCH) override;

    // The helper programs.
    static constexpr const char* kOpener = "xdg-open";
    static constexpr const char* kMimeUpdater = "update-mime-database";
    static constexpr const char* kEntryUpdater = "update-desktop-database";

private:
    void* OnMakeShortcut(MSGP);
    void* OnNamedShortcut(MSGP, const char16_t* folder);
    void* OnDeleteShortcut(MSGP);
    void* OnRemoveNamedShortcut(MSGP, const char16_t* folder);
    void* OnRegisterFileType(MSGP);
    void* OnUnregisterFileType(MSGP);
    void* OnShellOpen(MSGP);
    void* OnResolveShortcut(MSGP);
    void* OnSaveScreenPng(MSGP);
    void* OnGetFileIcon(MSGP);

    // The launcher file of a name in a named folder; "" when the name is
    // not one path part.
    std::string LauncherPath(const char16_t* folder, const char16_t* name);
    // The files that carry a document type: its MIME package and its entry.
    bool TypeFiles(const MSGS_WinMgrFileType* m, std::string* mimeFile, std::string* entryFile,
                   std::string* type, std::string* extension);
    void UpdateDesktopDatabases();

    Runner m_runner;
};

// The window manager's shell services with one reference: helpers start
// through posix_spawn with an argument vector.
IMObject* MakeShellSvc();
