#include "app/CApplication.h"

#include "basekit/strings/IStr.h"
#include "panekit/menu/IMenuMgr.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"
#include "panekit/window/WinApp.h"

namespace {

constexpr char16_t kVersion[] = u"8.0 beta build 0381";
constexpr char kBuildDate[] = "May 11 2017";
constexpr char16_t kShortName[] = u"korvane";

} // namespace

CApplication* MakeApplication()
{
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetClassName, const_cast<char16_t*>(kShortName));
    return new CApplication();
}

CApplication::CApplication()
{
    // Everything loaded from here on already finds the application.
    pgp[hApplication] = this;
    LoadDefaultResources();
    if (IMObject* session = pgp[hSessionMgr]) {
        session->Msg(MSG_SessLoad, nullptr);
        session->Msg(MSG_SessAllowSave, nullptr);
    }
    m_section = MakeStr();
    m_curVersion = MakeStr();
    m_newsDate = MakeStr();
    m_newsUrl = MakeStr();
    m_updateUrl = MakeStr();
    OpenMainWindow();
}

CApplication::~CApplication()
{
    for (IStr* s : {m_section, m_curVersion, m_newsDate, m_newsUrl, m_updateUrl})
        if (s)
            s->Release();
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
    }
    return IM_RTN_IGNORED;
}

void* CApplication::OnVersion()
{
    return const_cast<char16_t*>(kVersion);
}

void* CApplication::OnBuildDate()
{
    return const_cast<char*>(kBuildDate);
}

void* CApplication::OnName()
{
    return const_cast<char16_t*>(kShortName);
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
