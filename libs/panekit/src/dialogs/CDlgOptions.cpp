/*
 * Shows the preferences dialog, one instance at a time: the maker returns the open one if there is
 * one. On init each button is bound to an int field of the session record, so the buttons write
 * the record themselves, and the owner is set to hear every button notice. Only the menu-bar box
 * needs more work, a rebuild of the windows. The constructor sets s_open, and the destructor
 * clears it only while it still names this object.
 */
#include "dialogs/CDlgOptions.h"

#include "dialogs/StdBoxParts.h"
#include "panekit/controls/IButtonCtl.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/window/WinIds.h"

namespace {

// The check box that shows or hides the menu bars.
constexpr uint32_t kMainMenuBox = 730;

} // namespace

IDialog* MakeDlgOptions()
{
    // A second request returns the dialog already open rather than building another.
    if (CDlgOptions* open = CDlgOptions::Open())
        return open;
    auto* owner = new CDlgOptions();
    BuildStdBox(owner, kLayoutOptions);
    return owner;
}

CDlgOptions::CDlgOptions()
{
    s_open = this;
}

CDlgOptions::~CDlgOptions()
{
    if (s_open == this)
        s_open = nullptr;
}

void* CDlgOptions::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_BtnNotify: return OnButton(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CDlgOptions::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    SESSIONDATA* data = KvSession();
    if (!m_dialog || !data)
        return IM_RTN_NOTHING;
    // Each radio button carries its value in the layout; the group shares
    // one setting.
    const struct {
        uint32_t id;
        int32_t* setting;
    } bindings[] = {
        {711, &data->rbType},   {712, &data->rbType},      {713, &data->rbType},
        {721, &data->mbType},   {722, &data->mbType},      {730, &data->mainMenu},
        {731, &data->saveCompressed}, {732, &data->editRedraw}, {733, &data->objActions},
    };
    // Three radio buttons share rbType and two share mbType, so each group writes its chosen value
    // into one int. A control missing from the layout is skipped and the rest still bind.
    for (const auto& b : bindings) {
        IMObject* button = DlgControl(m_dialog, b.id);
        if (!button)
            continue;
        button->Msg(MSG_BtnBindVar, b.setting);
        button->Msg(MSG_CtlSetNotify, this);
    }
    return IM_RTN_NOTHING;
}

void* CDlgOptions::OnButton(MSGP)
{
    // Only box 730 acts at once, by asking the window manager to rebuild; the bound field already
    // holds the new state. A null notice does nothing.
    MPARMPTR(const MSGS_BtnNotify*, n);
    // Menu bars appear or go at once.
    if (n && n->id == kMainMenuBox)
        if (IMObject* wm = pgp[hWinMgr])
            wm->Msg(MSG_WinRebuild, nullptr);
    return IM_RTN_NOTHING;
}

void* CDlgOptions::OnEnd()
{
    Release();
    return IM_RTN_NOTHING;
}
