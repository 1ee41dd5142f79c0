/*
 * Builds a check box, either from arguments or from a template, and runs it. CCheckBox handles the
 * mouse, painting, state and binding messages itself and passes all others to CStyledButton. Its
 * state toggles on press and is committed and reported again on release. Painting goes through the
 * UI style manager in PaintMarked, which draws the image at imageBase plus 0 or 1 beside the
 * caption.
 */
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
    // Without a parent or a location nothing is made; otherwise CStyledButton::Setup receives the
    // new box together with the end-dialog and default flags and the caption.
    if (!parent || !loc)
        return nullptr;
    return CStyledButton::Setup(new CCheckBox(parent, id, *loc), endDlg, isDefault, caption);
}

// CHECKBOX: id, location, caption, option word.
IMObject* MakeCheckBox(const char16_t** cursor, IMObject** parentTop)
{
    ButtonFields f;
    std::u16string caption;
    if (!ReadButtonFields(cursor, parentTop, &f, [&](const char16_t** c) { return TplString(c, &caption); }))
        return nullptr;
    return MakeCheckBox(f.parent, f.id, &f.loc, f.EndsDialog(), f.IsDefault(), caption.c_str());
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
    ShowArrow();
    if (!p)
        return IM_RTN_NOTHING;
    switch (p->code) {
    case MC_LDOWN:
        m_state = m_state ? 0 : 1;
        if (m_var)
            *m_var = m_state;
        CaptureMouse(true);
        Notify(m_state);
        break;
    // A click reports its state twice, once on press and once on release, but calls Changed only
    // on release.
    case MC_LUP:
        CaptureMouse(false);
        if (m_var)
            *m_var = m_state;
        Changed();
        Notify(m_state);
        EndDialogIfMarked();
        break;
    default: break;
    }
    return IM_RTN_NOTHING;
}

// With a bound variable its value is the answer; without one the box's own
// state is.
void* CCheckBox::OnGetState()
{
    // The bound variable comes back raw, not cut to 0 or 1: a variable holding 5 answers 5.
    return MRTNVAL(m_var ? *m_var : int32_t(m_state));
}

void* CCheckBox::OnCheckDraw()
{
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    // Nothing paints without a style manager and a draw surface, or while the box is hidden or not
    // laid out.
    if (!m_shown || !m_laidOut || !style || !draw)
        return IM_RTN_NOTHING;
    PaintMarked(this, style, draw, m_rect, kImageBase, m_state, m_caption.c_str());
    return IM_RTN_NOTHING;
}

void PaintMarked(IMObject* control, IUIStyleMgr* style, IDraw* draw, const RECT& rect, uint32_t imageBase,
                 uint8_t state, const char16_t* caption)
{
    // Any nonzero state counts as 1, which chooses image imageBase + 1 and the set look for both
    // image and text.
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
