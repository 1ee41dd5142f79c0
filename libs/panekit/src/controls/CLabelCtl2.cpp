#include "controls/CLabelCtl2.h"

#include "basekit/strings/IStr.h"
#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"

ILabelCtl* MakeLabelCtl2(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* text, bool frame, bool wrap)
{
    if (!parent || !loc)
        return nullptr;
    auto* label = new CLabelCtl2(parent, id, *loc, text);
    label->LabelSetFrame(frame);
    label->LabelSetWrap(wrap);
    return label;
}

IMObject* MakeLabelCtl2(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = TopParent(parentTop);
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    std::u16string text, option;
    if (!parent || !TplIdLoc(&c, &id, &loc) || !TplString(&c, &text) || !TplWord(&c, &option))
        return nullptr;
    *cursor = c;
    return MakeLabelCtl2(parent, id, &loc, text.c_str(), TplHasOption(option, u"FRAME"), TplHasOption(option, u"WRAP"));
}

CLabelCtl2::CLabelCtl2(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* text) : ILabelCtl(parent, id)
{
    m_loc = loc;
    m_text = MakeStr(text ? text : u"");
    if (parent)
        m_color4 = MsgU32(parent->Msg(MSG_CtlGetColor4, nullptr));
    m_color3 = 0;   // the style chooses the text colour
}

CLabelCtl2::~CLabelCtl2()
{
    if (m_text)
        m_text->Release();
}

void* CLabelCtl2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_LABEL);
    case MSG_CtlDraw: return OnLabelDraw();
    case MSG_LabelSetText: return OnSetText(MPPTR);
    case MSG_LabelGetText: return const_cast<char16_t*>(m_text ? m_text->StrText() : u"");
    case MSG_LabelSetFrame: m_frame = MsgBool(MPPTR) ? 1 : 0; return IM_RTN_NOTHING;
    case MSG_LabelSetWrap: m_wrap = MsgBool(MPPTR) ? 1 : 0; return IM_RTN_NOTHING;
    }
    return MSGFWDBASE(CControl, MSGID);
}

void* CLabelCtl2::OnSetText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (m_text)
        m_text->StrSet(text ? text : u"");
    Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}

void* CLabelCtl2::OnLabelDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!style || !draw)
        return IM_RTN_NOTHING;
    style->UIStyleBeginPaint(this, UIE_BUTTON);
    style->UIStylePaintBack(kUIStateBody);
    draw->DrawSaveRect(m_rect);
    const char16_t* text = m_text ? m_text->StrText() : u"";
    if (*text) {
        style->UIStyleSetTextColor(m_color3);
        // A framed label paints its text in the hot state.
        style->UIStylePaintText(m_frame, text, m_wrap ? UIALIGN_WRAP : UIALIGN_LEFT);
        style->UIStyleSetTextColor(0);
    }
    style->UIStylePaintBorder(kUIStateBody);
    style->UIStylePaintGlyph(kUIStateBody);
    DbSendImmediate(MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}
