#include "dialogs/CDlgAlert.h"

#include <algorithm>
#include <string_view>

#include "dialogs/StdBoxParts.h"
#include "hostkit/Display.h"
#include "panekit/controls/IButtonCtl.h"
#include "panekit/controls/ILabelCtl.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/WinIds.h"

namespace {

constexpr uint32_t kAlertImageCtl = 500;
constexpr uint32_t kLabelCtl = 510;
constexpr uint32_t kAlertOkButton = 598;
// Room of the standard blocks in characters, the terminator left out.
constexpr uint32_t kTitleRoom = 255;
constexpr uint32_t kTextRoom = 511;
constexpr char16_t kDefaultTitle[] = u"Alert:";

// The two standard blocks, made when no one has made them yet: until then
// both ids answer the same shared read-only text, never to be written.
bool StdBlocks(IRscMgr* rsc, char16_t** title, char16_t** text)
{
    auto blocks = [&] {
        *title = const_cast<char16_t*>(rsc->RscText(kRscStdBlock1));
        *text = const_cast<char16_t*>(rsc->RscText(kRscStdBlock2));
        return *title && *text && *title != *text;
    };
    if (blocks())
        return true;
    rsc->RscAllocStd();
    return blocks();
}

// Copies at most room characters and the terminator: the blocks have a
// fixed size, and a longer title or text is cut to fit.
void CopyCut(char16_t* block, const char16_t* src, uint32_t room)
{
    IMObject* svc = pgp[hServices];
    if (!block || !svc)
        return;
    const uint32_t n = std::min<uint32_t>(uint32_t(std::u16string_view(src ? src : u"").size()), room);
    MSGS_SvcWCopyN m{block, src ? src : u"", n};
    svc->Msg(MSG_SvcWCopyN, &m);
}

} // namespace

IDialog* MakeDlgAlert(const char16_t* title, const char16_t* text, IImage* image)
{
    if (!title)
        title = kDefaultTitle;
    // The window manager reads both blocks back for the alert's tags.
    char16_t* titleBlock = nullptr;
    char16_t* textBlock = nullptr;
    if (auto* rsc = GPObj<IRscMgr>(hRscMgr); rsc && StdBlocks(rsc, &titleBlock, &textBlock)) {
        CopyCut(titleBlock, title, kTitleRoom);
        CopyCut(textBlock, text, kTextRoom);
    }
    // The window the box belongs to is asked before the box has one.
    IMObject* mgr = pgp[hWinMgr];
    auto* belongsTo = mgr ? static_cast<IMObject*>(mgr->Msg(MSG_WinMgrGetTopWindow, nullptr)) : nullptr;
    ObjRef<CDlgAlert> owner(new CDlgAlert(image, text, belongsTo));
    pgp[hCurAlert] = owner.Get();
    IDlgCtl* dialog = BuildStdBox(owner.Get(), image ? kLayoutAlertImage : kLayoutAlert);
    if (!dialog)
        return nullptr;
    dialog->DlgSetTitle(title);
    owner.Detach();   // the owner lets itself go when its dialog ends
    return static_cast<IDialog*>(pgp[hCurAlert]);
}

CDlgAlert::CDlgAlert(IImage* image, const char16_t* text, IMObject* belongsTo) :
    m_image(image), m_text(text), m_belongsTo(belongsTo)
{
}

CDlgAlert::~CDlgAlert()
{
    // Another box may have opened above this one since: only this entry
    // goes, whichever box closes first.
    if (m_pushed) {
        if (IMObject* mgr = pgp[hWinMgr])
            mgr->Msg(MSG_WinMgrRemoveModal, this);
    }
    if (pgp[hCurAlert] == this)
        pgp[hCurAlert] = nullptr;
}

void* CDlgAlert::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_CtlKey: return OnKey(MPPTR);
    case MSG_DlgSetTitle: return OnSetTitle(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CDlgAlert::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    if (IMObject* image = DlgControl(m_dialog, kAlertImageCtl))
        image->Msg(MSG_BtnSetImage, m_image);
    if (IMObject* label = DlgControl(m_dialog, kLabelCtl))
        label->Msg(MSG_LabelSetText, const_cast<char16_t*>(m_text ? m_text : u""));
    if (IMObject* mgr = pgp[hWinMgr]) {
        mgr->Msg(MSG_WinMgrPushModal, this);
        m_pushed = true;
    }
    // Transient for its window, so that raising that window (which a
    // window manager would not do past its dialog, and nothing else does
    // when none runs) never hides the box.
    auto* boxWindow = m_dialog ? static_cast<IMObject*>(m_dialog->Msg(MSG_CtlWindow, nullptr)) : nullptr;
    if (boxWindow && m_belongsTo && m_belongsTo != boxWindow)
        hk::HostSetWindowOwner(boxWindow->Msg(MSG_WinGetHwnd, nullptr), m_belongsTo->Msg(MSG_WinGetHwnd, nullptr));
    m_belongsTo = nullptr;
    if (IMObject* ok = DlgControl(m_dialog, kAlertOkButton))
        ok->Msg(MSG_CtlSetNotify, this);
    return IM_RTN_NOTHING;
}

void* CDlgAlert::OnEnd()
{
    Release();
    return IM_RTN_NOTHING;
}

// The newest modal object gets the keys (Esc first of all).
void* CDlgAlert::OnKey(MSGP)
{
    // Esc and Enter end the box; any other key is taken and goes nowhere.
    const uint32_t k = MsgU32(MPPTR) & 0xFFFF;
    if ((k == KEY_ESC || k == KEY_ENTER) && m_dialog)
        m_dialog->Msg(MSG_CtlReqDlgEnd, nullptr);
    return IM_RTN_TRUE;
}

// A new title is shown; the box stays open.
void* CDlgAlert::OnSetTitle(MSGP)
{
    if (!m_dialog)
        return IM_RTN_NOTHING;
    m_dialog->Msg(MSG_DlgSetTitle, MPPTR);
    m_dialog->Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}
