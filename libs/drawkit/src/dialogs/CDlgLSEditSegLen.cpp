#include "dialogs/CDlgLSEditSegLen.h"

#include <drawkit.h>

#include <limits>

#include "dialogs/SelectDlgMake.h"

namespace {

constexpr uint32_t kSegmentKind = 1;

} // namespace

IDialog* MakeDlgLSEditSegLen(IMObject* owner, ILStyleIB* style)
{
    if (!style || MsgU32(style->Msg(MSG_LStyleGetKind, nullptr)) != kSegmentKind)
        return nullptr;
    return MakeSelectDlg<CDlgLSEditSegLen>(CDlgLSEditSegLen::kLayout, owner, style);
}

CDlgLSEditSegLen::CDlgLSEditSegLen(IMObject* owner, ILStyleIB* style) : CDlgLSEdit(owner, style), m_text(MakeStr())
{
    if (const LSTYLEREC1* rec = Rec()) {
        if (rec->lengths)
            m_saved.Reset(rec->lengths->ArrayCopy());
        m_savedLength = rec->scale;
    }
}

// The text is rebuilt from the record each time, so that what was not read
// as a length is gone from it.
void CDlgLSEditSegLen::FillOwn()
{
    LSTYLEREC1* rec = Rec();
    if (!rec || !m_text)
        return;
    IMObject* length = Child(kLengthId);
    MsgTo(length, MSG_CtlSetNotify, this);
    double v = rec->scale;
    MsgTo(length, MSG_EditSetDouble2, &v);
    m_text->StrClear();
    const uint32_t n = rec->lengths ? rec->lengths->ArrayCount() : 0;
    for (uint32_t i = 0; i < n; ++i) {
        double seg = *static_cast<const float*>(rec->lengths->ArrayAt(i));
        m_text->Msg(MSG_StrAppendDouble2, &seg);
        m_text->StrAppendLF();
    }
    MsgTo(Settings(), MSG_MLTextSetText, m_text.Get());
}

void CDlgLSEditSegLen::Changed() { Update(Settings()); }

void CDlgLSEditSegLen::NameEntered() { Update(Settings()); }

// Reading stops at the first word that is no number, and at one past a
// float's range, which would be stored as an infinite length.
void CDlgLSEditSegLen::ReadText()
{
    LSTYLEREC1* rec = Rec();
    if (!rec || !rec->lengths || !m_text)
        return;
    rec->lengths->ArrayClear();
    m_text->StrRewind();
    constexpr double kMax = std::numeric_limits<float>::max();
    double v = 0.0;
    while (MsgBool(m_text->Msg(MSG_StrScanDouble2, &v)) && v >= -kMax && v <= kMax) {
        const float f = static_cast<float>(v);
        rec->lengths->ArrayAppend(&f, 1);
    }
}

void* CDlgLSEditSegLen::OnEnter(MSGP)
{
    MPARMPTR(const MSGS_EditText*, e);
    LSTYLEREC1* rec = Rec();
    if (!e || !e->sender || !rec)
        return IM_RTN_NOTHING;
    if (MsgU32(e->sender->Msg(MSG_DbId, nullptr)) == kLengthId)
        ReadLength(Child(kLengthId), &rec->scale);
    Update(Settings());
    return IM_RTN_NOTHING;
}

// On the press. Undo keeps its copy, so it can be asked again.
void* CDlgLSEditSegLen::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    LSTYLEREC1* rec = Rec();
    if (!n || !n->down || !rec)
        return IM_RTN_NOTHING;
    if (n->id == kUpdateId) {
        ReadText();
    } else if (n->id == kUndoId && m_saved) {
        IArray* copy = m_saved->ArrayCopy();
        if (!copy)
            return IM_RTN_NOTHING;
        rec->scale = static_cast<float>(m_savedLength);
        if (rec->lengths)
            rec->lengths->Release();
        rec->lengths = copy;
    } else {
        return IM_RTN_NOTHING;
    }
    Update(Settings());
    return IM_RTN_NOTHING;
}

// Text typed without "Update" counts too.
void CDlgLSEditSegLen::Ending()
{
    ReadText();
    MsgTo(Style(), MSG_EntDataChanged);
    CDlgLSEdit::Ending();
}
