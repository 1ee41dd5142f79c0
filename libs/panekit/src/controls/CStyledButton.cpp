/*
 * Keeps the state behind a style-painted button: its caption, an image it stores, a 0/1 state and
 * an optional bound int. Each setter stores the value, then asks for a redraw through
 * MSG_CtlChanged. Msg answers the button messages itself and hands the control-class and
 * tree-object-class messages to CControl.
 */
#include "controls/CStyledButton.h"

#include "controls/CButtonCtl.h"

CStyledButton::CStyledButton(IMObject* parent, uint32_t id, const CTRLLOC& loc) : IButtonCtl(parent, id)
{
    m_loc = loc;
    m_color4 = 0x30;
}

void* CStyledButton::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_BUTTON);
    // Keys are swallowed here rather than passed to CControl.
    case MSG_CtlKey: return IM_RTN_NOTHING;
    case MSG_BtnSetText: return OnSetText(MPPTR);
    case MSG_BtnSetImage: return OnSetImage(MPPTR);
    case MSG_BtnSetState: return OnSetState(MPPTR);
    case MSG_BtnGetState: return MRTNVAL(m_state);
    // Default-button status is kept by the control base, so the button message is resent there as
    // MSG_CtlSetDefault.
    case MSG_BtnSetDefault: return MSGFWDBASE(CControl, MSG_CtlSetDefault);
    }
    // Any other message is answered with nothing.
    if ((MSGID & MSGC_MASK) == MSGC_CTL || (MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CControl, MSGID);
    return IM_RTN_NOTHING;
}

IButtonCtl* CStyledButton::Setup(CStyledButton* b, bool endDlg, bool isDefault, const char16_t* caption)
{
    // Setup returns the same object it was given, cast to the button interface.
    b->Msg(MSG_CtlSetEndDlg, MsgParmBool(endDlg));
    b->Msg(MSG_CtlSetDefault, MsgParmBool(isDefault));
    b->BtnSetText(caption);
    return b;
}

void CStyledButton::Changed()
{
    Msg(MSG_CtlChanged, MsgParmBool(true));
}

void CStyledButton::Notify(uint8_t state)
{
    // Notices are sent only when an owner to notify is set.
    if (!m_notify)
        return;
    MSGS_BtnNotify n{m_id, this, state};
    m_notify->Msg(MSG_BtnNotify, &n);
}

void* CStyledButton::OnSetText(MSGP)
{
    m_caption = BtnCaption(static_cast<const char16_t*>(MPPTR));
    Changed();
    return IM_RTN_NOTHING;
}

// Kept for the owner.
void* CStyledButton::OnSetImage(MSGP)
{
    m_image = static_cast<IImage*>(MPPTR);
    Changed();
    return IM_RTN_NOTHING;
}

void* CStyledButton::OnSetState(MSGP)
{
    MPARMBOOL(on);
    // The state is stored as 0 or 1, so any true value reads back as 1.
    m_state = on ? 1 : 0;
    Changed();
    return IM_RTN_NOTHING;
}

void* CStyledButton::OnBindVar(MSGP)
{
    MPARMPTR(int32_t*, var);
    m_var = var;
    // A null pointer unbinds the variable and keeps the current state; a bound one sets the state
    // to 1 for any nonzero value.
    if (var)
        m_state = *var != 0 ? 1 : 0;
    return IM_RTN_NOTHING;
}
