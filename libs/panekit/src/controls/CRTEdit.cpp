#include "controls/CRTEdit.h"

#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"

namespace {

// The default internal font at 16 pixels, one line every 16, three lines a
// wheel step.
CCodeEdit::Variant RichVariant()
{
    CCodeEdit::Variant v;
    v.rich = true;
    v.gutter = 0;
    v.lineHeight = 16;
    v.pitch = 16;
    v.wheelStep = 3;
    return v;
}

}  // namespace

IMLTextCtl* MakeRTEdit(IMObject* parent, uint32_t id, const CTRLLOC* loc, IStr* text)
{
    if (!parent || !loc)
        return nullptr;
    return new (std::nothrow) CRTEdit(parent, id, *loc, text);
}

IMObject* MakeRTEdit(const char16_t** cursor, IMObject** parentTop)
{
    return MakeFromIdLoc(cursor, parentTop, [&](IMObject* parent, uint32_t id, const CTRLLOC* loc) {
        return MakeRTEdit(parent, id, loc, nullptr);
    });
}

CRTEdit::CRTEdit(IMObject* parent, uint32_t id, const CTRLLOC& loc, IStr* text)
    : CCodeEdit(parent, id, loc, RichVariant(), text)
{
}

void* CRTEdit::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_MLTextSetText: return OnSetText(MPPTR);
    case MSG_MLTextGetText: return m_text;
    // The owner's string is the text: there is no copy to load or store,
    // and no automatic scrolling to time.
    case MSG_MLTextLoad:
    case MSG_MLTextStore:
    case MSG_TimeTick: return IM_RTN_IGNORED;
    }
    return MSGFWDBASE(CCodeEdit, MSGID);
}

void* CRTEdit::OnSetText(MSGP)
{
    MPARMPTR(IStr*, text);
    if (!text)
        return IM_RTN_NOTHING;
    TakeText(text);
    return IM_RTN_NOTHING;
}
