#include "dialogs/CDlgLSEditBitPattern.h"

#include <drawkit.h>

#include "dialogs/SelectDlgMake.h"

namespace {

// The colours the sample asks a style for: the clear cells' and the line's.
constexpr uint32_t kClearColorSel = 4;
constexpr uint32_t kLineColorSel = 0;

constexpr uint32_t kPatternBits = 32;
constexpr uint32_t kMaxRepeats = 8;
constexpr uint32_t kSegmentKind = 1;

// The bits past the first n (counted from bit 31 down) that are not played.
uint32_t UnusedMask(uint32_t n) { return n >= kPatternBits ? 0u : (uint32_t(1) << (kPatternBits - n)) - 1; }

} // namespace

IDialog* MakeDlgLSEditBitPattern(IMObject* owner, ILStyleIB* style)
{
    if (!style || MsgU32(style->Msg(MSG_LStyleGetKind, nullptr)) == kSegmentKind)
        return nullptr;
    return MakeSelectDlg<CDlgLSEditBitPattern>(CDlgLSEditBitPattern::kLayout, owner, style);
}

// The record is copied field by field as a whole (it holds the name's
// pointer, which stays the style's).
CDlgLSEditBitPattern::CDlgLSEditBitPattern(IMObject* owner, ILStyleIB* style) : CDlgLSEdit(owner, style)
{
    if (const LSTYLEREC0* rec = Rec())
        m_saved = *rec;
}

void CDlgLSEditBitPattern::FillOwn()
{
    LSTYLEREC0* rec = Rec();
    if (!rec)
        return;
    if (IMObject* bits = Settings()) {
        MSGS_GCtlSetBits m{reinterpret_cast<uint8_t*>(&rec->pattern), kPatternBits, 1,
                           MsgU32(Style()->Msg(MSG_GCtlSampleColor, MsgParm(kClearColorSel))),
                           MsgU32(Style()->Msg(MSG_GCtlSampleColor, MsgParm(kLineColorSel)))};
        bits->Msg(MSG_GCtlSetBits, &m);
        bits->Msg(MSG_CtlSetNotify, this);
        bits->Msg(MSG_GCtlBitsReversed, nullptr);
        m_mask = UnusedMask(rec->validBits);
        bits->Msg(MSG_GCtlBitsMask, &m_mask);
    }
    for (uint32_t id : {kPatternId, kValidBitsId, kRepeatsId, kLengthId})
        MsgTo(Child(id), MSG_CtlSetNotify, this);
    MsgTo(Child(kPatternId), MSG_EditSetHex32, MsgParm(rec->pattern));
    MsgTo(Child(kValidBitsId), MSG_EditSetInt, MsgParm(rec->validBits));
    MsgTo(Child(kRepeatsId), MSG_EditSetInt, MsgParm(rec->repeats));
    double length = rec->scale;
    MsgTo(Child(kLengthId), MSG_EditSetDouble2, &length);
}

void CDlgLSEditBitPattern::Changed() { Update(Child(kPatternId)); }

void CDlgLSEditBitPattern::NameEntered() { Update(Settings()); }

uint32_t CDlgLSEditBitPattern::ReadUInt(uint32_t id) const
{
    int32_t v = 0;
    MsgTo(Child(id), MSG_EditGetInt, &v);
    return static_cast<uint32_t>(v);
}

// Counts out of range (negative ones read as large) fall back to those of
// the moment the editor opened; a length that is no positive number is
// not taken.
void* CDlgLSEditBitPattern::OnEnter(MSGP)
{
    MPARMPTR(const MSGS_EditText*, e);
    LSTYLEREC0* rec = Rec();
    if (!e || !e->sender || !rec)
        return IM_RTN_NOTHING;
    switch (MsgU32(e->sender->Msg(MSG_DbId, nullptr))) {
    case kPatternId: rec->pattern = ReadUInt(kPatternId); break;
    case kValidBitsId: {
        const uint32_t n = ReadUInt(kValidBitsId);
        rec->validBits = n == 0 || n > kPatternBits ? m_saved.validBits : n;
        break;
    }
    case kRepeatsId: {
        const uint32_t n = ReadUInt(kRepeatsId);
        rec->repeats = n == 0 || n > kMaxRepeats ? m_saved.repeats : n;
        break;
    }
    case kLengthId: ReadLength(Child(kLengthId), &rec->scale); break;
    default: break;
    }
    Update(Settings());
    return IM_RTN_NOTHING;
}

// On the press.
void* CDlgLSEditBitPattern::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    LSTYLEREC0* rec = Rec();
    if (!n || n->id != kRestoreId || !n->down || !rec)
        return IM_RTN_NOTHING;
    IStr* name = rec->name;
    *rec = m_saved;
    rec->name = name;
    Update(Settings());
    return IM_RTN_NOTHING;
}
