#include "controls/CRadioBtn.h"

#include "controls/CButtonCtl.h"
#include "controls/CCheckBox.h"
#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"

IButtonCtl* MakeRadioButton(IMObject* parent, uint32_t id, const CTRLLOC* loc, int32_t value, bool endDlg,
                            bool isDefault)
{
    if (!parent || !loc)
        return nullptr;
    auto* b = new CRadioBtn(parent, id, *loc, value);
    b->Msg(MSG_CtlSetEndDlg, MsgParmBool(endDlg));
    b->Msg(MSG_CtlSetDefault, MsgParmBool(isDefault));
    b->BtnSetText(u"");
    return b;
}

// RADIOBTN: id, location, value, caption, a second string (read and
// dropped), option word.
IMObject* MakeRadioButton(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = TopParent(parentTop);
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    int32_t value = 0;
    std::u16string caption, dropped, option;
    if (!parent || !TplIdLoc(&c, &id, &loc) || !TplInt(&c, &value) || !TplString(&c, &caption) ||
        !TplString(&c, &dropped) || !TplWord(&c, &option))
        return nullptr;
    *cursor = c;
    IButtonCtl* b = MakeRadioButton(parent, id, &loc, value, TplHasOption(option, u"ENDDLG"),
                                    TplHasOption(option, u"DEFAULT"));
    if (b)
        b->BtnSetText(caption.c_str());
    return b;
}

CRadioBtn::CRadioBtn(IMObject* parent, uint32_t id, const CTRLLOC& loc, int32_t value)
    : IButtonCtl(parent, id), m_value(value)
{
    m_loc = loc;
    m_color4 = 0x30;
}

void* CRadioBtn::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_BUTTON);
    case MSG_CtlMouse: return OnRadioMouse(MPPTR);
    case MSG_CtlKey: return IM_RTN_NOTHING;
    case MSG_CtlDraw: return OnRadioDraw();
    case MSG_BtnSetText: return OnSetText(MPPTR);
    case MSG_BtnSetImage: return OnSetImage(MPPTR);
    case MSG_BtnSetState: return OnSetState(MPPTR);
    case MSG_BtnGetState: return MRTNVAL(m_state);
    case MSG_BtnBindVar: return OnBindVar(MPPTR);
    case MSG_BtnSetDefault: return MSGFWDBASE(CControl, MSG_CtlSetDefault);
    case MSG_BtnSetValue: m_value = MsgI32(MPPTR); return IM_RTN_NOTHING;
    }
    if ((MSGID & MSGC_MASK) == MSGC_CTL || (MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CControl, MSGID);
    return IM_RTN_NOTHING;
}

void CRadioBtn::Notify(uint8_t state)
{
    if (!m_notify)
        return;
    MSGS_BtnNotify n{m_id, this, state};
    m_notify->Msg(MSG_BtnNotify, &n);
}

void* CRadioBtn::OnRadioMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    IMObject* mgr = pgp[hWinMgr];
    if (mgr)
        mgr->Msg(MSG_WinMgrSetCursor, MsgParm(CSR_ARROW));
    if (!p)
        return IM_RTN_NOTHING;
    switch (p->code) {
    case MC_LDOWN:
        m_state = 1;
        if (m_var)
            *m_var = m_value;
        if (mgr)
            mgr->Msg(MSG_WinMgrSetCapture, this);
        Notify(1);
        break;
    case MC_LUP:
        m_state = 0;
        if (m_var)
            *m_var = m_value;
        if (mgr)
            mgr->Msg(MSG_WinMgrSetCapture, nullptr);
        // The whole group repaints from the shared variable.
        if (m_parent)
            m_parent->Msg(MSG_CtlChanged, MsgParmBool(true));
        Notify(0);
        if (m_endDlg && m_parent)
            m_parent->Msg(MSG_DlgEnd, MsgParm(m_id));
        break;
    default: break;
    }
    return IM_RTN_NOTHING;
}

void* CRadioBtn::OnSetText(MSGP)
{
    m_caption = BtnCaption(static_cast<const char16_t*>(MPPTR));
    Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}

// Kept for the owner; the style paints its own radio images.
void* CRadioBtn::OnSetImage(MSGP)
{
    m_image = static_cast<IImage*>(MPPTR);
    Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}

void* CRadioBtn::OnSetState(MSGP)
{
    MPARMBOOL(on);
    m_state = on ? 1 : 0;
    Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}

void* CRadioBtn::OnBindVar(MSGP)
{
    MPARMPTR(int32_t*, var);
    m_var = var;
    if (var)
        m_state = *var != 0 ? 1 : 0;
    return IM_RTN_NOTHING;
}

void* CRadioBtn::OnRadioDraw()
{
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!m_shown || !m_laidOut || !style || !draw)
        return IM_RTN_NOTHING;
    if (m_var)
        m_state = *m_var == m_value ? 1 : 0;
    PaintMarked(this, style, draw, m_rect, kImageBase, m_state, m_caption.c_str());
    return IM_RTN_NOTHING;
}
