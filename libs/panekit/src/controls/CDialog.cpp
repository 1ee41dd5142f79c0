#include "controls/CDialog.h"

#include "basekit/queue/IMsgQueue.h"
#include "basekit/rsc/IRscMgr.h"
#include "basekit/strings/IStr.h"
#include "controls/CDialog2.h"
#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/controls/IMakeMgr.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr uint32_t kCaptionFill = 49;          // palette colour of the own caption band
constexpr int32_t kCaptionFrameStyle = 8;
constexpr uint32_t kCaptionTextColor = 0xFF000000u;
constexpr int32_t kCaptionTextX = 6;
constexpr int32_t kCaptionTextY = 16;
constexpr uint32_t kCloseImage = 2;

// The position that MakeDlgCtl2 hands to the layout's dialog keyword. The
// point is copied: the caller's may be gone by the time a later layout runs.
struct LayoutPos {
    tagPOINT point{0, 0};
    bool given = false;
};

LayoutPos& TheLayoutPos()
{
    static LayoutPos pos;
    return pos;
}

// Runs the layout and starts the dialog control it made first.
IDlgCtl* RunLayout(IMObject* owner, const char16_t* layout, const tagPOINT* pos)
{
    if (!layout)
        return nullptr;
    LayoutPos& remembered = TheLayoutPos();
    remembered.given = pos != nullptr;
    remembered.point = pos ? *pos : tagPOINT{0, 0};
    auto* maker = GPObj<IMakeMgr>(hMakeMgr);
    IMObject* first = maker ? maker->MakeMgrRunScript(nullptr, layout) : nullptr;
    // A layout that made nothing, or whose first control is no dialog
    // control, has no dialog to start.
    auto* dlg = dynamic_cast<IDlgCtl*>(first);
    if (!dlg)
        return nullptr;
    dlg->CtlSetNotify(owner);
    dlg->DlgInit();
    return dlg;
}

// A dialog that got no window is of no use to anyone: it is released.
IDlgCtl* KeepWithWindow(CDialog* dlg)
{
    if (dlg->HasWindow())
        return dlg;
    dlg->Release();
    return nullptr;
}

} // namespace

const tagPOINT* DlgLayoutPos()
{
    const LayoutPos& pos = TheLayoutPos();
    return pos.given ? &pos.point : nullptr;
}

IDlgCtl* MakeDlgCtl(IMObject* owner, const char16_t* layout, const tagPOINT* pos)
{
    return RunLayout(owner, layout, pos);
}

IDlgCtl* MakeDlgCtl2(IMObject* owner, const char16_t* layout, const tagPOINT* pos, bool)
{
    return RunLayout(owner, layout, pos);
}

IDlgCtl* MakeDlgCtl(IMObject* owner, uint32_t id, uint32_t width, uint32_t height, const char16_t* title,
                    bool modal, const tagPOINT* pos)
{
    return KeepWithWindow(new CDialog(owner, id, width, height, title, modal, pos));
}

// DIALOG: id, width, height, title, option word; modal unless NONMODAL.
IMObject* MakeDlgCtl(const char16_t** cursor, IMObject**)
{
    DialogFields f;
    if (!ReadDialogFields(cursor, &f))
        return nullptr;
    return MakeDlgCtl(nullptr, uint32_t(f.id), uint32_t(f.width), uint32_t(f.height), f.title.c_str(),
                      !TplHasOption(f.option, u"NONMODAL"), DlgLayoutPos());
}

CDialog::CDialog(IMObject* owner, uint32_t id, uint32_t width, uint32_t height, const char16_t* title, bool modal,
                 const tagPOINT* pos)
    : CDialog(owner, id, width, height, title, modal, pos,
              Frame{WT_DIALOG, dynamic_cast<IControl*>(pgp[hMenuBarWin]), false})
{
    HideCmdTooltip();
}

CDialog::CDialog(IMObject* owner, uint32_t id, uint32_t width, uint32_t height, const char16_t* title, bool modal,
                 const tagPOINT* pos, const Frame& frame)
    : IDlgCtl(nullptr, id)
{
    m_notify = owner;
    m_modal = modal ? 1 : 0;
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrCancelPopups, nullptr);
    const tagPOINT at = pos ? *pos : PlaceNearMouse(frame.styled);
    m_dlgWin = MakeWindow(frame.kind, frame.ownerControl, at.x, at.y, int32_t(width), int32_t(height), true, false);
    if (m_dlgWin) {
        m_dlgWin->DbAppend(this);
        m_dlgWin->Msg(MSG_WinSetFrameColor, MsgParm(m_modal ? kDlgFrameModal : kDlgFrameModeless));
    }
    m_title = MakeStr(title ? title : u"");
    m_subtitle = MakeStr(u"");
    m_color4 = kDlgBackground;
}

CDialog::~CDialog()
{
    // An end or a Tab request still waiting in the queue would reach a
    // dialog that is gone.
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue))
        mq->MQCancel(this, 0);
    for (GoneWatch* w = m_watch; w; w = w->m_prev)
        w->m_gone = true;
    m_notify = nullptr;
    if (m_title)
        m_title->Release();
    if (m_subtitle)
        m_subtitle->Release();
}

void* CDialog::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnDlgInit();
    case MSG_DlgEnd: return OnDlgEnd(MPPTR);
    case MSG_DlgGetPos: return OnDlgGetPos(MPPTR);
    case MSG_DlgSetTitle: return OnDlgSetTitle(MPPTR);
    case MSG_DlgSetSubtitle: return OnDlgSetSubtitle(MPPTR);
    case MSG_WinMgrWindowClosed: return OnWindowClosed();
    case MSG_CtlResize: return OnDlgResize(MPPTR);
    case MSG_CtlMouse: return OnDlgMouse(MPPTR);
    case MSG_CtlDraw: return OnDlgDraw();
    case MSG_CtlRefresh: return OnDlgRefresh();
    case MSG_CtlChildDlgDone: return OnChildDlgDone();
    case MSG_CtlWindow: return m_dlgWin;
    case MSG_CtlReqDlgEnd: return OnReqEnd();
    case MSG_CtlReqDlgTab: return OnReqTab(MPPTR);
    case MSG_DbOType: return MRTNVAL(DBOTYPE_DIALOG);
    }
    if ((MSGID & MSGC_MASK) == MSGC_CTL)
        return MSGFWDBASE(CControl, MSGID);
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    return ToOwner(MSGID, MPPTR);
}

// The controls' notifications and every other message reach the owner; once
// the dialog has ended there is none and they are dropped.
void* CDialog::ToOwner(uint32_t id, void* parm)
{
    if (m_notify)
        m_notify->Msg(id, parm);
    return IM_RTN_NOTHING;
}

tagPOINT CDialog::PlaceNearMouse(bool styled)
{
    IMObject* mgr = pgp[hWinMgr];
    const auto* p = mgr ? static_cast<const MOUSEPKT*>(mgr->Msg(MSG_WinMgrGetMousePkt, nullptr)) : nullptr;
    const tagPOINT screen = p ? tagPOINT{p->sx, p->sy} : tagPOINT{0, 0};
    // A mouse that has not been seen yet would put the dialog half off
    // the screen.
    if (styled && screen.x == 0 && screen.y == 0)
        return kStyledHome;
    return tagPOINT{screen.x - kMouseOffset, screen.y - kMouseOffset};
}

void CDialog::HideCmdTooltip()
{
    if (IMObject* cmds = pgp[hCmdMgr])
        cmds->Msg(MSG_CtlHideTooltip, nullptr);
}

std::u16string CDialog::CaptionText() const
{
    std::u16string text = m_title ? m_title->StrText() : u"";
    if (m_subtitle)
        text += m_subtitle->StrText();
    return text;
}

void* CDialog::OnDlgInit()
{
    Start();
    return IM_RTN_NOTHING;
}

bool CDialog::Start()
{
    GoneWatch watch(*this);
    if (m_dlgWin)
        m_dlgWin->WinRebuild();
    DbSendImmediate(MSG_CtlSetNotify, static_cast<IMObject*>(this));
    if (m_notify && m_modal)
        m_notify->Msg(MSG_DlgModal, nullptr);
    // The owner fills the controls here, and may end the dialog at once.
    if (!watch.Gone() && m_notify)
        m_notify->Msg(MSG_DlgInit, static_cast<IMObject*>(this));
    return !watch.Gone();
}

bool CDialog::TellEnd(uint32_t result)
{
    GoneWatch watch(*this);
    DbSendAll(MSG_DlgEnd, MsgParm(result));
    if (!watch.Gone() && m_notify)
        m_notify->Msg(MSG_DlgEnd, MsgParm(result));
    if (watch.Gone())
        return false;
    m_notify = nullptr;
    return true;
}

void CDialog::CloseWindow()
{
    if (!m_winGone && m_dlgWin)
        m_dlgWin->WinClose();
}

void* CDialog::OnDlgEnd(MSGP)
{
    // Marked ended before anyone hears of it, so that an end asked for
    // while the owner reads its controls does not run twice.
    if (m_ended)
        return IM_RTN_NOTHING;
    m_ended = 1;
    if (TellEnd(MsgU32(MPPTR)))
        CloseWindow();
    return IM_RTN_NOTHING;
}

void* CDialog::OnDlgGetPos(MSGP)
{
    MPARMPTR(tagPOINT*, out);
    if (!out || !m_dlgWin)
        return IM_RTN_NOTHING;
    // The window remembers its place for the next window of its kind.
    m_dlgWin->Msg(MSG_WinRememberRect, nullptr);
    int32_t r[4] = {0, 0, 0, 0};
    m_dlgWin->WinGetRect(r);
    *out = tagPOINT{r[0], r[1]};
    return IM_RTN_NOTHING;
}

void* CDialog::OnDlgSetTitle(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (m_title)
        m_title->StrSet(text ? text : u"");
    return IM_RTN_NOTHING;
}

void* CDialog::OnDlgSetSubtitle(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (m_subtitle)
        m_subtitle->StrSet(text ? text : u"");
    return IM_RTN_NOTHING;
}

// The window is on its way out: the dialog ends without closing it again,
// and forgets it once everyone has heard the end.
void* CDialog::OnWindowClosed()
{
    m_winGone = 1;
    if (!m_ended)
        Msg(MSG_DlgEnd, nullptr);
    m_dlgWin = nullptr;
    return IM_RTN_NOTHING;
}

void* CDialog::OnDlgResize(MSGP)
{
    MPARMPTR(const RECT*, area);
    if (!StartLayout(area))
        return IM_RTN_NOTHING;
    m_caption = *area;
    if (m_ownCaption) {
        int32_t lineHeight = 0;
        if (auto* draw = static_cast<IDraw*>(m_draw)) {
            if (IMObject* mgr = pgp[hWinMgr])
                mgr->Msg(MSG_WinMgrSetUIFont, draw);
            lineHeight = draw->DrawGetLineHeight();
        }
        m_caption.bottom = area->top + lineHeight + kCaptionPad;
        m_childArea.top = m_caption.bottom + 1;
    } else {
        m_inner.top -= kSysCaption;
    }
    m_closeBox = RECT{m_caption.right - kCloseRight, m_caption.top + kCloseTop, m_caption.right - kCloseLeft,
                      m_caption.top + kCloseBottom};
    FinishLayout();
    return IM_RTN_NOTHING;
}

bool CDialog::StartLayout(const RECT* area)
{
    if (m_parent)
        m_draw = static_cast<IMObject*>(m_parent->Msg(MSG_CtlGetDraw, nullptr));
    if (!m_shown || !area)
        return false;
    SetRect(*area);
    m_inner = m_childArea = *area;
    m_ownCaption = m_dlgWin && !MsgBool(m_dlgWin->Msg(MSG_WinHasSysFrame, nullptr)) ? 1 : 0;
    return true;
}

void CDialog::FinishLayout()
{
    SendChildren(MSG_CtlResize, &m_childArea);
    m_laidOut = 1;
}

void* CDialog::OnDlgMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    if (!p)
        return IM_RTN_NOTHING;
    if (FirstMouse(p))
        return IM_RTN_NOTHING;
    if (p->code == MC_LDOWN) {
        if (SvcPtInRect(p->x, p->y, m_closeBox)) {
            Msg(MSG_DlgEnd, nullptr);
            return IM_RTN_NOTHING;
        }
        if (m_ownCaption && SvcPtInRect(p->x, p->y, m_caption)) {
            DoWinDrag(const_cast<MOUSEPKT*>(p));
            return IM_RTN_NOTHING;
        }
    }
    ShowArrow();
    return IM_RTN_NOTHING;
}

// A window drag under way takes the packet; the first packet of all hides
// the command tooltip. True when the drag took it.
bool CDialog::FirstMouse(const MOUSEPKT* p)
{
    if (m_dragging) {
        DoWinDrag(const_cast<MOUSEPKT*>(p));
        return true;
    }
    if (m_firstMouse) {
        m_firstMouse = 0;
        HideCmdTooltip();
    }
    return false;
}

void* CDialog::OnDlgDraw()
{
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!m_shown || !m_laidOut || !draw)
        return IM_RTN_NOTHING;
    draw->DrawSetFillColor(m_color4);
    draw->DrawFillRect(m_rect);
    const std::u16string caption = CaptionText();
    if (m_ownCaption) {
        draw->DrawSetFillColor(kCaptionFill);
        draw->DrawFillRect(m_caption);
        draw->DrawFrame(kCaptionFrameStyle, m_caption);
        if (IMObject* mgr = pgp[hWinMgr])
            mgr->Msg(MSG_WinMgrSetUIFont, draw);
        draw->DrawSetTextColor(kCaptionTextColor);
        draw->DrawText(m_caption.left + kCaptionTextX, m_caption.top + kCaptionTextY, caption.c_str());
        auto* rsc = GPObj<IRscMgr>(hRscMgr);
        if (auto* close = rsc ? static_cast<IImage*>(rsc->RscPtr(kCloseImage)) : nullptr)
            draw->DrawImage(close, m_closeBox.left, m_closeBox.top);
    } else if (m_dlgWin) {
        m_dlgWin->WinSetTitle(caption.c_str());
    }
    auto* image = draw->DrawGetImage();
    if (image)
        image->Msg(MSG_ImgLockUpdate, nullptr);
    DbSendImmediate(MSG_CtlDraw, nullptr);
    if (image)
        image->Msg(MSG_ImgUnlockUpdate, nullptr);
    if (m_dlgWin)
        m_dlgWin->WinUpdate();
    return IM_RTN_NOTHING;
}

void* CDialog::OnDlgRefresh()
{
    if (m_shown && m_laidOut && m_dlgWin)
        m_dlgWin->WinUpdate();
    return IM_RTN_NOTHING;
}

void* CDialog::OnChildDlgDone()
{
    if (m_notify)
        m_notify->Msg(MSG_CtlChildDlgDone, nullptr);
    return IM_RTN_NOTHING;
}

// Posted, so that the asker's own handling finishes before the dialog and
// its controls go away.
void* CDialog::OnReqEnd()
{
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue))
        mq->MQPost(this, MSG_DlgEnd);
    return IM_RTN_NOTHING;
}

// The next tab stop after the sender in the flat list of the dialog's
// controls, wrapping round to the first; the focus stays put when there is
// no other.
void* CDialog::OnReqTab(MSGP)
{
    MPARMPTR(const MSGS_CtlReqDlgTab*, req);
    if (!req || !req->control)
        return IM_RTN_NOTHING;
    auto* sender = dynamic_cast<IDbObject*>(req->control);
    IDbObject* end = DbSLEnd();
    if (!sender || !end || !MsgBool(sender->Msg(MSG_DbIsChildOf, static_cast<IDbObject*>(this))))
        return IM_RTN_NOTHING;
    auto isStop = [](IDbObject* o) { return MsgBool(o->Msg(MSG_CtlIsTabStop, nullptr)); };
    IDbObject* found = nullptr;
    for (IDbObject* o = sender->DbNext(); o && o != end && !found; o = o->DbNext())
        if (isStop(o))
            found = o;
    for (IDbObject* o = DbNext(); o && o != sender && o != end && !found; o = o->DbNext())
        if (isStop(o))
            found = o;
    if (!found)
        return IM_RTN_NOTHING;
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetFocus, found);
    req->control->Msg(MSG_CtlChanged, MsgParmBool(true));
    found->Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}
