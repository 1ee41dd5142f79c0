/*
 * Builds on CDialog to make the dialog that paints itself through the interface style. The makers
 * create it directly or from a DIALOG2 layout line, and release it when no window could be made.
 * The constructor turns drawing off; OnDlg2Init turns it back on and shows the window only after
 * the shared Start has run and the dialog is still alive and not ended. Messages this class does
 * not handle go to CDialog, so ending, resizing, mouse and drawing reuse its shared steps with the
 * style's caption in place of the plain one.
 */
#include "controls/CDialog2.h"

#include "basekit/strings/IStr.h"
#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr uint32_t kCaptionClose = 1;   // the caption's buttons: close only

} // namespace

IDlgCtl* MakeDlgCtl2(IMObject* owner, uint32_t id, uint32_t width, uint32_t height, const char16_t* title,
                     bool modal, const tagPOINT* pos, bool embed)
{
    auto* dlg = new CDialog2(owner, id, width, height, title, modal, pos, embed);
    if (dlg->HasWindow())
        return dlg;
    dlg->Release();
    return nullptr;
}

// DIALOG2: id, width, height, title, option word. Announced as modal when
// the word holds NONMODAL: the shipped layouts are written for that rule.
IMObject* MakeDlgCtl2(const char16_t** cursor, IMObject**)
{
    DialogFields f;
    if (!ReadDialogFields(cursor, &f))
        return nullptr;
    // EMBEDCTLS picks the embedded form: a WT_DIALOG window painted as UIE_PLAIN and never erased.
    // Without it the window is WT_FLOATING and painted as UIE_DIALOG.
    return MakeDlgCtl2(nullptr, uint32_t(f.id), uint32_t(f.width), uint32_t(f.height), f.title.c_str(),
                       TplHasOption(f.option, u"NONMODAL"), DlgLayoutPos(), TplHasOption(f.option, u"EMBEDCTLS"));
}

// Frame styled is true, so a position-less dialog with the mouse still at (0, 0) opens at
// kStyledHome (50, 50) and not at (-10, -10).
CDialog2::CDialog2(IMObject* owner, uint32_t id, uint32_t width, uint32_t height, const char16_t* title,
                   bool modal, const tagPOINT* pos, bool embed)
    : CDialog(owner, id, width, height, title, modal, pos, Frame{embed ? WT_DIALOG : WT_FLOATING, nullptr, true}),
      m_embed(embed ? 1 : 0), m_element(embed ? UIE_PLAIN : UIE_DIALOG)
{
    if (m_dlgWin)
        m_dlgWin->Msg(MSG_WinEnableFrameDrag, nullptr);
    // Nothing is drawn until the dialog starts, so that the layout's
    // controls are made and placed without flicker.
    Msg(MSG_CtlCanDraw, MsgParmBool(false));
}

void* CDialog2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnDlg2Init();
    case MSG_DlgEnd: return OnDlg2End(MPPTR);
    case MSG_DlgSetTitle: return OnDlg2SetTitle(MPPTR);
    case MSG_DlgSetSubtitle: return OnDlg2SetSubtitle(MPPTR);
    case MSG_DlgRedraw: return OnDlg2Redraw();
    case MSG_CtlReframeParent: return OnDlg2Reframe();
    case MSG_CtlResize: return OnDlg2Resize(MPPTR);
    case MSG_CtlMouse: return OnDlg2Mouse(MPPTR);
    case MSG_CtlDraw: return OnDlg2Draw();
    }
    return MSGFWDBASE(CDialog, MSGID);
}

void* CDialog2::OnDlg2Init()
{
    // An owner that ended the dialog while filling it has closed the window.
    if (!Start() || m_ended || !m_dlgWin)
        return IM_RTN_NOTHING;
    // Changed after re-enabling asks for a full paint of what the owner filled in during Start.
    Msg(MSG_CtlCanDraw, MsgParmBool(true));
    Msg(MSG_CtlChanged, MsgParmBool(true));
    m_dlgWin->WinShow();
    return IM_RTN_NOTHING;
}

void* CDialog2::OnDlg2End(MSGP)
{
    if (m_ended)
        return IM_RTN_NOTHING;
    m_ended = 1;
    // m_ended is set before the focus is cleared and the end is told, so an end asked for during
    // that telling returns at once.
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetFocus, nullptr);
    if (TellEnd(MsgU32(MPPTR)))
        CloseWindow();
    return IM_RTN_NOTHING;
}

void* CDialog2::OnDlg2SetTitle(MSGP)
{
    OnDlgSetTitle(MPPTR);
    // The base only stores the text; the style-painted caption shows it only after this repaint
    // request.
    Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}

void* CDialog2::OnDlg2SetSubtitle(MSGP)
{
    OnDlgSetSubtitle(MPPTR);
    Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}

void* CDialog2::OnDlg2Redraw()
{
    if (m_dlgWin) {
        m_dlgWin->WinPaintFrame();
        m_dlgWin->WinUpdate();
    }
    return IM_RTN_NOTHING;
}

void* CDialog2::OnDlg2Reframe()
{
    // Paints the dialog frame, then passes the request up the parent chain; a dialog that is its
    // own parent stops here instead of recursing.
    if (auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr); style && m_dlgWin)
        style->UIStylePaintCtlFrame(m_dlgWin, &m_rect, UIE_DIALOG);
    if (m_parent && m_parent != this)
        m_parent->Msg(MSG_CtlReframeParent, nullptr);
    return IM_RTN_NOTHING;
}

void* CDialog2::OnDlg2Resize(MSGP)
{
    MPARMPTR(const RECT*, area);
    if (!StartLayout(area))
        return IM_RTN_NOTHING;
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    // Without a style manager the caption height is 0. With an own caption of height 22 and an
    // area top of 100, the children start at 123.
    const int32_t height = style ? MsgI32(style->Msg(MSG_UIStyleCaptionHeight, nullptr)) : 0;
    if (m_ownCaption)
        m_childArea.top += height + 1;
    else
        m_inner.top -= height;
    FinishLayout();
    return IM_RTN_NOTHING;
}

void* CDialog2::OnDlg2Mouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    if (!p)
        return IM_RTN_NOTHING;
    // With no style manager the hit stays outside, so a press neither closes nor drags the dialog
    // and only the arrow is shown.
    uint32_t hit = UIHIT_OUTSIDE;
    if (IMObject* style = pgp[hUIStyleMgr]) {
        const tagPOINT pt{p->x, p->y};
        MSGS_UIStyleCaptionHit m{m_dlgWin, UIE_DIALOG, &m_rect, &pt, kCaptionClose};
        hit = MsgU32(style->Msg(MSG_UIStyleCaptionHitTest, &m));
    }
    if (FirstMouse(p))
        return IM_RTN_NOTHING;
    if (p->code == MC_LDOWN) {
        if (hit == UIHIT_CLOSE) {
            Msg(MSG_DlgEnd, nullptr);
            return IM_RTN_NOTHING;
        }
        if (m_ownCaption && hit == UIHIT_CAPTION) {
            DoWinDrag(const_cast<MOUSEPKT*>(p));
            return IM_RTN_NOTHING;
        }
    }
    ShowArrow();
    return IM_RTN_NOTHING;
}

void* CDialog2::OnDlg2Draw()
{
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    if (!m_shown || !m_laidOut || !draw || !style || !m_dlgWin)
        return IM_RTN_NOTHING;
    // The painting order is background, caption, children, and frame last, so the frame lies over
    // any child reaching the edge.
    if (!m_embed)
        draw->DrawErase();
    style->UIStylePaintCtlBack(m_dlgWin, &m_rect, m_element);
    const std::u16string caption = CaptionText();
    if (m_ownCaption) {
        MSGS_UIStylePaintCaption m{m_dlgWin, caption.c_str(), kCaptionClose};
        style->Msg(MSG_UIStylePaintCaption, &m);
    } else {
        m_dlgWin->WinSetTitle(caption.c_str());
    }
    draw->DrawSaveBits();
    style->UIStylePaintChildren(this, &m_rect);
    style->UIStylePaintCtlFrame(m_dlgWin, &m_rect, m_element);
    return IM_RTN_NOTHING;
}
