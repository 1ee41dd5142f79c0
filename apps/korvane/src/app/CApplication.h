#pragma once
// The application object (slot 0): it answers the framework's questions
// about the program, makes the command manager before the start-up script
// runs, carries the update and news check of each start and is the receiver
// of last resort for keys, mouse packets, layout and drawing of windows
// without children, drops and the notice that a window closed.

#include <cstdint>
#include <memory>
#include <string>

#include <basekit.h>

#include "update/CUpdateCheck.h"

class CApplication : public IMObject {
public:
    CApplication();
    ~CApplication() override;

    void* Msg(MSGDISPATCH) override;

    // Set when the start-up script failed: the program then ends.
    bool StartupFailed() const { return m_startupFailed; }

    // The main window until drawing documents take its place.
    static constexpr int32_t kMainX = 100;
    static constexpr int32_t kMainY = 100;
    static constexpr int32_t kMainWidth = 1060;
    static constexpr int32_t kMainHeight = 844;
    // Its menu bar shows the program's own menu set.
    static constexpr uint32_t kMainMenuBarId = 1;
    static constexpr uint32_t kMainMenuSet = 1;

private:
    void* OnVersion();
    void* OnBuildDate();
    void* OnName();
    void* OnWindowClosed(MSGP);
    void* OnStartupDone();
    void* OnNetReply(MSGP);
    void* OnAskResult(MSGP);
    void* OnRunUpdater();
    void RunStartupScript();
    static bool AnyDocWindows();
    void OpenMainWindow();

    std::unique_ptr<CUpdateCheck> m_update;
    IMObject* m_mainWindow = nullptr;   // held by the "Controls" list
    bool m_startupFailed = false;
};

// Makes the application object. Null when the start-up script failed; then *failure (when given) holds the
// start-up processor's reason.
CApplication* MakeApplication(std::u16string* failure = nullptr);

// Asked of the application by id: it runs the installed updater, if any,
// and ends the program only when the updater started.
constexpr uint32_t MSG_AppRunUpdater = 0x40000001;
