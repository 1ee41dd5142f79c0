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

CPushButton::CPushButton(IMObject* parent, uint32_t id, const CTRLLOC& loc) : CStyledButton(parent, id, loc) {}

void* CPushButton::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CtlMouse: return OnPushMouse(MPPTR);
    case MSG_CtlDraw: return OnPushDraw();
    }
    return MSGFWDBASE(CStyledButton, MSGID);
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
        m_state = 1;
        Changed();
        Notify(1);
        break;
    case MC_LUP:
        // Wherever the pointer is now, the release counts.
        if (mgr)
            mgr->Msg(MSG_WinMgrSetCapture, nullptr);
        m_state = 0;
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

void* CPushButton::OnPushDraw()
{
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    if (!m_shown || !m_laidOut || !style)
        return IM_RTN_NOTHING;
    const uint32_t s = m_state ? 2 : (m_hot ? 1 : 0);
    style->UIStyleBeginPaint(this, UIE_PUSHBUTTON);
    style->UIStylePaintBack(s);
    style->UIStylePaintText(s, m_caption.c_str(), UIALIGN_CENTER);
    style->UIStylePaintBorder(s);
    style->UIStylePaintGlyph(s);
    return IM_RTN_NOTHING;
}
