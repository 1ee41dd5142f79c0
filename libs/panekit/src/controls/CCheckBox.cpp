#include "controls/CCheckBox.h"

#include "basekit/rsc/IRscMgr.h"
#include "controls/CButtonCtl.h"
#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"

IButtonCtl* MakeCheckBox(IMObject* parent, uint32_t id, const CTRLLOC* loc, bool endDlg, bool isDefault,
                         const char16_t* caption)
{
    if (!parent || !loc)
        return nullptr;
    auto* b = new CCheckBox(parent, id, *loc);
    b->Msg(MSG_CtlSetEndDlg, MsgParmBool(endDlg));
    b->Msg(MSG_CtlSetDefault, MsgParmBool(isDefault));
    b->BtnSetText(caption);
    return b;
}

// CHECKBOX: id, location, caption, option word.
IMObject* MakeCheckBox(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = TopParent(parentTop);
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    std::u16string caption, option;
    if (!parent || !TplIdLoc(&c, &id, &loc) || !TplString(&c, &caption) || !TplWord(&c, &option))
        return nullptr;
    *cursor = c;
    return MakeCheckBox(parent, id, &loc, TplHasOption(option, u"ENDDLG"), TplHasOption(option, u"DEFAULT"),
                        caption.c_str());
}

CCheckBox::CCheckBox(IMObject* parent, uint32_t id, const CTRLLOC& loc) : CStyledButton(parent, id, loc) {}

void* CCheckBox::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CtlMouse: return OnCheckMouse(MPPTR);
    case MSG_CtlDraw: return OnCheckDraw();
    case MSG_BtnGetState: return OnGetState();
    case MSG_BtnBindVar: return OnBindVar(MPPTR);
    }
    return MSGFWDBASE(CStyledButton, MSGID);
}

// The box toggles on the press; the press does not repaint, the release
// does, and the release ends the dialog when the box is marked to.
void* CCheckBox::OnCheckMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    IMObject* mgr = pgp[hWinMgr];
    if (mgr)
        mgr->Msg(MSG_WinMgrSetCursor, MsgParm(CSR_ARROW));
    if (!p)
        return IM_RTN_NOTHING;
    switch (p->code) {
    case MC_LDOWN:
        m_state = m_state ? 0 : 1;
        if (m_var)
            *m_var = m_state;
        if (mgr)
            mgr->Msg(MSG_WinMgrSetCapture, this);
        Notify(m_state);
        break;
    case MC_LUP:
        if (mgr)
            mgr->Msg(MSG_WinMgrSetCapture, nullptr);
        if (m_var)
            *m_var = m_state;
        Changed();
        Notify(m_state);
        if (m_endDlg && m_parent)
            m_parent->Msg(MSG_DlgEnd, MsgParm(m_id));
        break;
    default: break;
    }
    return IM_RTN_NOTHING;
}

// With a bound variable its value is the answer; without one the box's own
// state is.
void* CCheckBox::OnGetState()
{
    return MRTNVAL(m_var ? *m_var : int32_t(m_state));
}

void* CCheckBox::OnCheckDraw()
{
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!m_shown || !m_laidOut || !style || !draw)
        return IM_RTN_NOTHING;
    PaintMarked(this, style, draw, m_rect, kImageBase, m_state, m_caption.c_str());
    return IM_RTN_NOTHING;
}

void PaintMarked(IMObject* control, IUIStyleMgr* style, IDraw* draw, const RECT& rect, uint32_t imageBase,
                 uint8_t state, const char16_t* caption)
{
    const uint32_t s = state ? 1 : 0;
    style->UIStyleBeginPaint(control, UIE_BUTTON);
    style->UIStylePaintBack(kUIStateBody);
    draw->DrawSaveRect(rect);
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    auto* image = rsc ? static_cast<IImage*>(rsc->RscPtr(imageBase + s)) : nullptr;
    style->UIStylePaintImage(s, image, UIALIGN_TIGHT);
    style->UIStylePaintText(s, caption, UIALIGN_TIGHT);
    style->UIStylePaintBorder(kUIStateBody);
    style->UIStylePaintGlyph(kUIStateBody);
}
