#include "app/CApplication.h"

#include <string>

#include "app/FirstStart.h"
#include "app/Version.h"
#include "basekit/log/ILogMgr.h"
#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "hostkit/Utf.h"
#include "panekit/docs/IDocMgr.h"
#include "panekit/ini/IIniMgr.h"
#include "panekit/menu/IMenuMgr.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"
#include "panekit/window/WinApp.h"

namespace {

constexpr char16_t kShortName[] = u"korvane";
// The start-up script the user may change, and the installed one that is
// copied there on the first start.
constexpr char16_t kIniPath[] = u"%AppData/korvane.ini";
constexpr char16_t kInstalledIniPath[] = u"%RscPath/korvane.ini";

std::u16string Expanded(const char16_t* spec)
{
    std::u16string out(kSvcMaxPath, u'\0');
    MSGS_SvcExpandPath m{out.data(), spec};
    if (IMObject* svc = pgp[hServices])
        svc->Msg(MSG_SvcExpandPath, &m);
    out.resize(std::char_traits<char16_t>::length(out.c_str()));
    return out;
}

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
    if (IMObject* session = pgp[hSessionMgr]) {
        session->Msg(MSG_SessLoad, nullptr);
        session->Msg(MSG_SessAllowSave, nullptr);
    }
    m_section = MakeStr();
    m_curVersion = MakeStr();
    m_newsDate = MakeStr();
    m_newsUrl = MakeStr();
    m_updateUrl = MakeStr();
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
    const std::u16string script = Expanded(kIniPath);
    const std::u16string installed = Expanded(kInstalledIniPath);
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
