/*
 * Creates label controls, either from arguments or by reading a layout template whose FRAME and
 * WRAP options set the frame and wrap flags, and paints them through the style manager. A draw
 * starts a style paint for the button element in the body state, saves the control's rectangle,
 * paints any text in the label's colour, then the border and the glyph, and finally passes
 * MSG_CtlDraw on through DbSendImmediate. Messages other than the type query and the draw go to
 * CLabelBase.
 */
#include "controls/CLabelCtl2.h"

#include "controls/MakerFields.h"
#include "controls/StylePaint.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"

ILabelCtl* MakeLabelCtl2(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* text, bool frame, bool wrap)
{
    // A null parent or location makes no control.
    if (!parent || !loc)
        return nullptr;
    auto* label = new CLabelCtl2(parent, id, *loc, text);
    label->LabelSetFrame(frame);
    label->LabelSetWrap(wrap);
    return label;
}

IMObject* MakeLabelCtl2(const char16_t** cursor, IMObject** parentTop)
{
    ButtonFields f;
    std::u16string text;
    // The shared field reader reads the button fields and uses the lambda to read the text string;
    // if either read fails, no control is made.
    if (!ReadButtonFields(cursor, parentTop, &f, [&](const char16_t** c) { return TplString(c, &text); }))
        return nullptr;
    return MakeLabelCtl2(f.parent, f.id, &f.loc, text.c_str(), TplHasOption(f.option, u"FRAME"),
                         TplHasOption(f.option, u"WRAP"));
}

CLabelCtl2::CLabelCtl2(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* text)
    : CLabelBase(parent, id, loc, text)
{
    m_color3 = 0;   // the style chooses the text colour
}

void* CLabelCtl2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_LABEL);
    case MSG_CtlDraw: return OnLabelDraw();
    }
    return MSGFWDBASE(CLabelBase, MSGID);
}

void* CLabelCtl2::OnLabelDraw()
{
    // No style comes back when the paint cannot start, for example when the label is hidden or not
    // yet laid out, and then nothing is drawn.
    const auto [style, draw] = BeginStylePaint(this, m_shown && m_laidOut, UIE_BUTTON, kUIStateBody);
    if (!style)
        return IM_RTN_NOTHING;
    draw->DrawSaveRect(m_rect);
    const char16_t* text = Text();
    // Empty text skips only the text; the border and glyph are still painted.
    if (*text) {
        style->UIStyleSetTextColor(m_color3);
        // A framed label paints its text in the hot state.
        style->UIStylePaintText(m_frame, text, m_wrap ? UIALIGN_WRAP : UIALIGN_LEFT);
        // Setting the colour back to 0 lets the style choose the text colour again for whatever it
        // paints next.
        style->UIStyleSetTextColor(0);
    }
    style->UIStylePaintBorder(kUIStateBody);
    style->UIStylePaintGlyph(kUIStateBody);
    DbSendImmediate(MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}
