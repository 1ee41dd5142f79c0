#include "controls/CPushButton.h"

#include "controls/CButtonCtl.h"
#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"

IButtonCtl* MakePushButton(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* caption, bool endDlg,
                           bool isDefault)
{
    if (!parent || !loc)
        return nullptr;
    auto* b = new CPushButton(parent, id, *loc);
    b->Msg(MSG_CtlSetEndDlg, MsgParmBool(endDlg));
    b->Msg(MSG_CtlSetDefault, MsgParmBool(isDefault));
    b->BtnSetText(caption);
    return b;
}

// PUSHBUTTON: id, location, caption, option word.
IMObject* MakePushButton(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = TopParent(parentTop);
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    std::u16string caption, option;
    if (!parent || !TplIdLoc(&c, &id, &loc) || !TplString(&c, &caption) || !TplWord(&c, &option))
        return nullptr;
    *cursor = c;
    return MakePushButton(parent, id, &loc, caption.c_str(), TplHasOption(option, u"ENDDLG"),
                          TplHasOption(option, u"DEFAULT"));
}

CPushButton::CPushButton(IMObject* parent, uint32_t id, const CTRLLOC& loc) : IButtonCtl(parent, id)
{
    m_loc = loc;
    m_color4 = 0x30;
}

void* CPushButton::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_BUTTON);
    case MSG_CtlMouse: return OnPushMouse(MPPTR);
    case MSG_CtlKey: return IM_RTN_NOTHING;
    case MSG_CtlDraw: return OnPushDraw();
    case MSG_BtnSetText: return OnSetText(MPPTR);
    case MSG_BtnSetImage: return OnSetImage(MPPTR);
    case MSG_BtnSetState: return OnSetState(MPPTR);
    case MSG_BtnGetState: return MRTNVAL(m_pressed);
    case MSG_BtnSetDefault: return MSGFWDBASE(CControl, MSG_CtlSetDefault);
    }
    if ((MSGID & MSGC_MASK) == MSGC_CTL || (MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CControl, MSGID);
    return IM_RTN_NOTHING;
}

void CPushButton::Changed()
{
    Msg(MSG_CtlChanged, MsgParmBool(true));
}

void CPushButton::Notify(uint8_t state)
{
    if (!m_notify)
        return;
    MSGS_BtnNotify n{m_id, this, state};
    m_notify->Msg(MSG_BtnNotify, &n);
}

void* CPushButton::OnPushMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    IMObject* mgr = pgp[hWinMgr];
    if (mgr)
        mgr->Msg(MSG_WinMgrSetCursor, MsgParm(CSR_ARROW));
    if (!p)
        return IM_RTN_NOTHING;
    switch (p->code) {
    case MC_LDOWN:
        if (mgr)
            mgr->Msg(MSG_WinMgrSetCapture, this);
        m_pressed = 1;
        Changed();
        Notify(1);
        break;
    case MC_LUP:
        // Wherever the pointer is now, the release counts.
        if (mgr)
            mgr->Msg(MSG_WinMgrSetCapture, nullptr);
        m_pressed = 0;
        Changed();
        Notify(0);
        if (m_endDlg && m_parent)
            m_parent->Msg(MSG_DlgEnd, MsgParm(m_id));
        break;
    case MC_MOVE:
        if (!m_hot) {
            m_hot = 1;
            Changed();
        }
        break;
    case MC_LEAVE:
        if (m_hot) {
            m_hot = 0;
            Changed();
        }
        break;
    default: break;
    }
    return IM_RTN_NOTHING;
}

void* CPushButton::OnSetText(MSGP)
{
    m_caption = BtnCaption(static_cast<const char16_t*>(MPPTR));
    Changed();
    return IM_RTN_NOTHING;
}

// Kept for the owner; the style paints no picture on a push button.
void* CPushButton::OnSetImage(MSGP)
{
    m_image = static_cast<IImage*>(MPPTR);
    Changed();
    return IM_RTN_NOTHING;
}

void* CPushButton::OnSetState(MSGP)
{
    MPARMBOOL(on);
    m_pressed = on ? 1 : 0;
    Changed();
    return IM_RTN_NOTHING;
}

void* CPushButton::OnPushDraw()
{
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    if (!m_shown || !m_laidOut || !style)
        return IM_RTN_NOTHING;
    const uint32_t s = m_pressed ? 2 : (m_hot ? 1 : 0);
    style->UIStyleBeginPaint(this, UIE_PUSHBUTTON);
    style->UIStylePaintBack(s);
    style->UIStylePaintText(s, m_caption.c_str(), UIALIGN_CENTER);
    style->UIStylePaintBorder(s);
    style->UIStylePaintGlyph(s);
    return IM_RTN_NOTHING;
}
