/*
 * Keeps the text and the frame and wrap switches that labels share, answers the messages that set
 * and read them, and passes the rest to CControl. The label owns its text string and releases it
 * on destruction.
 */
#include "controls/CLabelBase.h"

#include "basekit/strings/IStr.h"

CLabelBase::CLabelBase(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* text) : ILabelCtl(parent, id)
{
    m_loc = loc;
    m_text = MakeStr(text ? text : u"");
    if (parent)
        m_color4 = MsgU32(parent->Msg(MSG_CtlGetColor4, nullptr));
}

CLabelBase::~CLabelBase()
{
    if (m_text)
        m_text->Release();
}

const char16_t* CLabelBase::Text() const
{
    return m_text ? m_text->StrText() : u"";
}

void* CLabelBase::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_LabelSetText: return OnSetText(MPPTR);
    case MSG_LabelGetText: return const_cast<char16_t*>(Text());
    case MSG_LabelSetFrame: m_frame = MsgBool(MPPTR) ? 1 : 0; return IM_RTN_NOTHING;
    case MSG_LabelSetWrap: m_wrap = MsgBool(MPPTR) ? 1 : 0; return IM_RTN_NOTHING;
    }
    return MSGFWDBASE(CControl, MSGID);
}

void* CLabelBase::OnSetText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (m_text)
        m_text->StrSet(text ? text : u"");
    // Going through Msg lets a subclass's handler see MSG_CtlChanged after the text changes.
    Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}
