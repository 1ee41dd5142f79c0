/*
 * Radio buttons built from arguments or from a layout template. Each button keeps its own value.
 * Once bound with MSG_BtnBindVar, it writes that value into the shared variable on press and on
 * release. At draw time it compares the variable with its value to pick its look, so in a bound
 * group only buttons whose value matches show as set.
 */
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
    // The caption starts empty; the template maker sets it afterwards.
    return CStyledButton::Setup(new CRadioBtn(parent, id, *loc, value), endDlg, isDefault, u"");
}

// RADIOBTN: id, location, value, caption, a second string (read and
// dropped), option word.
IMObject* MakeRadioButton(const char16_t** cursor, IMObject** parentTop)
{
    ButtonFields f;
    int32_t value = 0;
    std::u16string caption, dropped;
    auto middle = [&](const char16_t** c) {
        return TplInt(c, &value) && TplString(c, &caption) && TplString(c, &dropped);
    };
    if (!ReadButtonFields(cursor, parentTop, &f, middle))
        return nullptr;
    // The maker takes no caption, so it is set through BtnSetText once the button exists; a failed
    // make skips that.
    IButtonCtl* b = MakeRadioButton(f.parent, f.id, &f.loc, value, f.EndsDialog(), f.IsDefault());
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
    // Changes the value this button writes and compares against from then on.
    case MSG_BtnSetValue: m_value = MsgI32(MPPTR); return IM_RTN_NOTHING;
    }
    return MSGFWDBASE(CStyledButton, MSGID);
}

void* CRadioBtn::OnRadioMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    ShowArrow();
    if (!p)
        return IM_RTN_NOTHING;
    switch (p->code) {
    case MC_LDOWN:
        m_state = 1;
        if (m_var)
            *m_var = m_value;
        CaptureMouse(true);
        Notify(1);
        break;
    case MC_LUP:
        m_state = 0;
        if (m_var)
            *m_var = m_value;
        CaptureMouse(false);
        // The whole group repaints from the shared variable.
        if (m_parent)
            m_parent->Msg(MSG_CtlChanged, MsgParmBool(true));
        Notify(0);
        EndDialogIfMarked();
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
    // With a bound variable the state follows it: variable 3 and value 3 give state 1, so
    // PaintMarked draws from kImageBase plus 1. Without a variable, the state left by the mouse
    // handling stands.
    if (m_var)
        m_state = *m_var == m_value ? 1 : 0;
    PaintMarked(this, style, draw, m_rect, kImageBase, m_state, m_caption.c_str());
    return IM_RTN_NOTHING;
}
