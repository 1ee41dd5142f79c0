// Start-up and the main loop: the only place where framework messages
// queued in the main message queue are delivered on the user-interface
// thread.

#include "panekit/window/WinApp.h"

#include "hostkit/Display.h"

#include <cstdio>

#include <basekit.h>

#include "basekit/log/ILogMgr.h"
#include "basekit/queue/IMsgQueue.h"
#include "basekit/startup/CoreStartup.h"
#include "basekit/timers/ITimeMgr.h"
#include "hostkit/Threads.h"
#include "panekit/clipboard/IClipboard.h"
#include "panekit/window/HandOver.h"
#include "panekit/window/IWinMgr.h"
#include "window/CWinMgr.h"
#include "window/CWindowM.h"
#include "window/WinState.h"

namespace {

// How long one wait for the host lasts before the loop looks at the quit
// request again.
constexpr uint32_t kWaitMs = 250;
constexpr char16_t kWaitFailedLog[] = u"The wait for window messages failed: ";

uint32_t RunState()
{
    ISystem* sys = KvSystem();
    return sys ? sys->SysGetRunState() : 0;
}

// Delivers what waits in the main queue; true when a delivery ended the run.
bool DeliverQueue()
{
    auto* mq = GPObj<IMsgQueue>(hMsgQueue);
    if (!mq)
        return false;
    return mq->MQDispatch();
}

// One message, as step 4 of the loop handles it.
void HandleMessage(const hk::HostMsg& m)
{
    WinState& ws = TheWinState();
    if (m.message == hk::HM_HOTKEY) {
        if (IMObject* mgr = pgp[hWinMgr])
            mgr->Msg(MSG_WinMgrOnHotKey, MsgParm(uint32_t(m.wParam)));
        return;
    }
    ws.inDispatch = true;
    if (pgp[hMsgQueue] && !m.window && m.message == hk::HM_WAKE) {
        DeliverQueue();
    } else if (!m.window && m.message == hk::HM_CLIPBOARDUPDATE) {
        if (IMObject* mgr = pgp[hWinMgr])
            mgr->Msg(MSG_WinMgrClipChanged, nullptr);
    } else if (m.window) {
        ws.lastMsgTime = m.time;
        CWindowM::WindowProc(m.window, m.message, m.wParam, m.lParam);
    }
    ws.inDispatch = false;
}

void LogLine(const char16_t* label, const char* text)
{
    std::u16string t;
    for (const char* p = text; p && *p; ++p)
        t += char16_t(static_cast<unsigned char>(*p));
    KvLogStr(label, t.c_str());
}

} // namespace

int32_t InitWinApp(int32_t instance, void*, const char*, int32_t, const char16_t* programName)
{
    MakeCSystemM(instance);
    if (const uint32_t state = RunState())
        return int32_t(state);
    if (ForwardCommandLine(programName))
        return kWinAppHandedOver;
    if (!hk::DisplayOpen()) {
        std::fprintf(stderr, "No display could be opened: %s\n", hk::DisplayError());
        return kWinAppNoDisplay;
    }
    new CWinMgr();   // it takes slot 3 as it is made
    return 0;
}

int32_t RunWinApp()
{
    if (RunState() != 0)
        return 1;
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue))
        mq->MQPost(pgp[hWinMgr], MSG_WinMgrActivateMain);
    // Later starts of the program hand their documents to this one; the
    // program's name is the window-class name it gave the window manager.
    if (IMObject* mgr = pgp[hWinMgr])
        ListenForHandOvers(static_cast<const char16_t*>(mgr->Msg(MSG_WinMgrGetClassName, nullptr)));
    for (;;) {
        if (hk::TakeQuit())
            break;
        hk::HostMsg m{};
        const int got = hk::DisplayWait(&m, kWaitMs);
        if (got < 0) {
            // A wait that fails would fail again at once: the run ends here.
            LogLine(kWaitFailedLog, hk::DisplayError());
            break;
        }
        if (got == 0)
            continue;
        HandleMessage(m);
        if (hk::TakeQuit())
            break;
        if (hk::DisplayIdle() && DeliverQueue())
            break;
    }
    // A run that ended without the shutdown (a failed wait) still stops the
    // listener before the display goes.
    if (auto* mgr = static_cast<CWinMgr*>(pgp[hWinMgr]))
        mgr->KeepHandOver(nullptr);
    hk::DisplayClose();
    return 0;
}

int32_t InitWinLib(int32_t instance, void*, const char*, int32_t, const char16_t*)
{
    MakeCSystemM(instance);
    if (const uint32_t state = RunState())
        return int32_t(state);
    if (!hk::DisplayOpen()) {
        std::fprintf(stderr, "No display could be opened: %s\n", hk::DisplayError());
        return kWinAppNoDisplay;
    }
    new CWinMgr();   // it takes slot 3 as it is made
    return 0;
}

int32_t RunWinLib(const hk::HostMsg* msg)
{
    if (msg)
        HandleMessage(*msg);
    if (hk::DisplayIdle()) {
        if (DeliverQueue())
            return 0;
        if (IMObject* timers = pgp[hTimeMgr])
            timers->Msg(MSG_TimeClock, nullptr);
    }
    return 0;
}

void EndWinLib()
{
    if (ISystem* sys = KvSystem())
        sys->SysEndLib();
    hk::DisplayClose();
}

// The embedded pack joined the pack manager when the manager was made; the
// managers that read packs are given every pack once more.
void LoadDefaultResources()
{
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrReloadResources, nullptr);
}
