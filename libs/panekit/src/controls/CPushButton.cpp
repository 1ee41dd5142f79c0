/*
 * Push buttons built either from direct arguments or from a layout template, with their mouse and
 * paint handling on top of CStyledButton. Both makers end in CStyledButton::Setup, which receives
 * the end-dialog flag, the default flag and the caption. The mouse handler moves m_state and m_hot
 * and asks for a repaint on each change. The draw handler turns those two fields into one style
 * state.
 */
#include "controls/CPushButton.h"

#include "controls/CButtonCtl.h"
#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"

IButtonCtl* MakePushButton(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* caption, bool endDlg,
                           bool isDefault)
{
    // A missing parent or location makes no button.
    if (!parent || !loc)
        return nullptr;
    return CStyledButton::Setup(new CPushButton(parent, id, *loc), endDlg, isDefault, caption);
}

// PUSHBUTTON: id, location, caption, option word.
IMObject* MakePushButton(const char16_t** cursor, IMObject** parentTop)
{
    ButtonFields f;
    std::u16string caption;
    if (!ReadButtonFields(cursor, parentTop, &f, [&](const char16_t** c) { return TplString(c, &caption); }))
        return nullptr;
    return MakePushButton(f.parent, f.id, &f.loc, caption.c_str(), f.EndsDialog(), f.IsDefault());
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
    ShowArrow();
    if (!p)
        return IM_RTN_NOTHING;
    switch (p->code) {
    case MC_LDOWN:
        // The capture keeps the release coming to this button even if the pointer leaves it first.
        CaptureMouse(true);
        m_state = 1;
        Changed();
        Notify(1);
        break;
    case MC_LUP:
        // Wherever the pointer is now, the release counts.
        CaptureMouse(false);
        m_state = 0;
        Changed();
        Notify(0);
        EndDialogIfMarked();
        break;
    case MC_MOVE:
        // Testing m_hot first repaints only on the first move over the button, not on every move.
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
    // Pressed wins over hot: the state is 2 while held, 1 while only hovered and 0 otherwise.
    const uint32_t s = m_state ? 2 : (m_hot ? 1 : 0);
    style->UIStyleBeginPaint(this, UIE_PUSHBUTTON);
    style->UIStylePaintBack(s);
    style->UIStylePaintText(s, m_caption.c_str(), UIALIGN_CENTER);
    style->UIStylePaintBorder(s);
    style->UIStylePaintGlyph(s);
    return IM_RTN_NOTHING;
}
