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
    : CStyledButton(parent, id, loc), m_value(value)
{
}

void* CRadioBtn::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CtlMouse: return OnRadioMouse(MPPTR);
    case MSG_CtlDraw: return OnRadioDraw();
    case MSG_BtnBindVar: return OnBindVar(MPPTR);
    case MSG_BtnSetValue: m_value = MsgI32(MPPTR); return IM_RTN_NOTHING;
    }
    return MSGFWDBASE(CStyledButton, MSGID);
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
