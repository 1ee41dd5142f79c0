#include "app/CApplication.h"

#include <string>

#include "app/AppPaths.h"
#include "app/FirstStart.h"
#include "app/TestCommand.h"
#include "app/Version.h"
#include "basekit/log/ILogMgr.h"
#include "basekit/protocol/NetMsgs.h"
#include "drawkit/cmd/ICmdMgr.h"
#include "hostkit/Utf.h"
#include "panekit/dialogs/StdBoxes.h"
#include "panekit/docs/IDocMgr.h"
#include "panekit/ini/IIniMgr.h"
#include "panekit/menu/IMenuMgr.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"
#include "panekit/window/WinApp.h"
#include "update/Updater.h"

namespace {

constexpr char16_t kShortName[] = u"korvane";
// The start-up script the user may change, and the installed one that is
// copied there on the first start.
constexpr char16_t kIniPath[] = u"%AppData/korvane.ini";
constexpr char16_t kInstalledIniPath[] = u"%RscPath/korvane.ini";

} // namespace

CApplication* MakeApplication(std::u16string* failure)
{
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetClassName, const_cast<char16_t*>(kShortName));
    auto* app = new CApplication();
    if (app->StartupFailed()) {
        // Whatever the script loaded before it failed stays loaded; the
        // program ends without an application, saying why.
        if (failure) {
            if (auto* ini = GPObj<IIniMgr>(hIniMgr))
                *failure = ini->IniFailure();
        }
        app->Release();
        return nullptr;
    }
    return app;
}

CApplication::CApplication()
{
    // Everything loaded from here on already finds the application.
    pgp[hApplication] = this;
    LoadDefaultResources();
    // The menus and the start-up script run their commands through it.
    MakeCmdMgr();
    if (IMObject* session = pgp[hSessionMgr]) {
        session->Msg(MSG_SessLoad, nullptr);
        session->Msg(MSG_SessAllowSave, nullptr);
    }
    m_update = std::make_unique<CUpdateCheck>(this, CUpdateCheck::ReadAddress());
    if (auto* cmds = GPObj<ICmdMgr>(hCmdMgr))
        cmds->CmdMgrRegister(kTestCommand, &StartCmdTest);
    RunStartupScript();
    if (m_startupFailed)
        return;
    // Until a plug-in brings a document type and the script opens a document
    // of it, the program's own window is the one the user works in.
    if (!AnyDocWindows())
        OpenMainWindow();
}

CApplication::~CApplication()
{
    m_update.reset();
    if (IMObject* cmds = pgp[hCmdMgr])
        cmds->Release();   // it clears its slot as it goes
    if (pgp[hApplication] == this)
        pgp[hApplication] = nullptr;
}

void* CApplication::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_AppGetVersion: return OnVersion();
    case MSG_AppGetBuildDate: return OnBuildDate();
    case MSG_AppGetName: return OnName();
    case MSG_WinClose: return OnWindowClosed(MPPTR);
    case MSG_AppStartupDone: return OnStartupDone();
    case MSG_NetReply: return OnNetReply(MPPTR);
    case MSG_DlgAskResult: return OnAskResult(MPPTR);
    case MSG_AppRunUpdater: return OnRunUpdater();
    }
    return IM_RTN_IGNORED;
}

void* CApplication::OnVersion()
{
    return const_cast<char16_t*>(kKorvaneVersion);
}

void* CApplication::OnBuildDate()
{
    return const_cast<char*>(kKorvaneBuildDate);
}

void* CApplication::OnName()
{
    return const_cast<char16_t*>(kShortName);
}

bool CApplication::AnyDocWindows()
{
    IMObject* docs = pgp[hDocMgr];
    return docs && MsgI32(docs->Msg(MSG_DMgrCountViewedDocs, nullptr)) > 0;
}

void CApplication::RunStartupScript()
{
    const std::u16string script = ExpandedPath(kIniPath);
    const std::u16string installed = ExpandedPath(kInstalledIniPath);
    if (!CopyOnFirstStart(hk::Utf16ToUtf8(installed), hk::Utf16ToUtf8(script)))
        KvLogStr(u"Cannot copy the installed start-up script to ", script.c_str());
    if (!ProcessIniFile(script.c_str())) {
        KvLogStr(u"The start-up script failed; korvane ends: ", script.c_str());
        m_startupFailed = true;
    }
}

void* CApplication::OnWindowClosed(MSGP)
{
    if (MPPTR == m_mainWindow)
        m_mainWindow = nullptr;
    return IM_RTN_NOTHING;
}

// Until drawing documents open their own windows the program shows one
// main window; closing it ends the program.
void CApplication::OpenMainWindow()
{
    IWindow* w = MakeWindow(WT_DOCUMENT, nullptr, kMainX, kMainY, kMainWidth, kMainHeight, true, false);
    if (!w)
        return;
    w->WinSetMain();
    w->WinSetTitle(kShortName);
    // The window's tree holds the bar; the reference handed out goes.
    if (IControl* bar = MakeMenuBar(w, kMainMenuBarId, kMainMenuSet)) {
        bar->Release();
        w->WinRebuild();
    }
    m_mainWindow = w;
}

void* CApplication::OnStartupDone()
{
    if (m_update)
        m_update->BeginUpdateCheck();
    return IM_RTN_NOTHING;
}

void* CApplication::OnNetReply(MSGP)
{
    if (m_update)
        m_update->OnUpdateReply(static_cast<IData*>(MPPTR));
    return IM_RTN_NOTHING;
}

void* CApplication::OnAskResult(MSGP)
{
    if (m_update)
        m_update->OnAskResult(static_cast<const MSGS_DlgAskResult*>(MPPTR));
    return IM_RTN_NOTHING;
}

void* CApplication::OnRunUpdater()
{
    RunUpdater(ExpandedPath(kUpdaterPath));
    return IM_RTN_NOTHING;
}
