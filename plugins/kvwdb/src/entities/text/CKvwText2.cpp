/*
 * Implements the single-line text. Msg sends setters, geometry, scaling, duplication, script and
 * record messages to handlers and passes the rest to the text-line base. The setters call Stale,
 * some before their checks and some after, so the extents and the item's measured box are rebuilt.
 * Reading takes two body forms: before KVW_V25 narrow fields with flags remapped by OldFlags, from
 * KVW_V25 doubles, reserved bytes and the style. Writing always uses the newer form. An empty text
 * is never written: its size is kNotWritten, and the writer erases it.
 */
#include "entities/text/CKvwText2.h"

#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr KvwTextKind kText2Kind{KVWREC_TEXT2, 113, 121};
// Text id of the caption in the list line.
constexpr uint32_t kListText = 122;
// Geometry records by kind: 5 the text item.
constexpr uintptr_t kTextGeomKind = 5;
// From version 25 the body holds the insertion point as doubles, 33 bytes
// kept empty, then the style.
constexpr size_t kV25Reserved = 33;
// The fixed part of the record size; OnRecSize adds the text's length plus one.
constexpr int32_t kV25Fixed = 72;
// The size answer for a text that is not written.
constexpr int32_t kNotWritten = -1;

// The oldest files' flag bits and where they moved.
constexpr uint32_t kOldFlagA = 0x100;
constexpr uint32_t kOldFlagB = 0x200;
constexpr uint32_t kNewFlagA = 0x4;
constexpr uint32_t kNewFlagB = 0x8;
// Bit in the old second word that sets kOldFlagA again after the move.
constexpr uint32_t kOldWordBit = 0x1;

constexpr const char16_t* kEditKeyword = u"EDITTEXT;";

// Moves 0x100 to 0x4 and 0x200 to 0x8, then sets 0x100 when the word's low bit is set. Example:
// flags 0x301 with word 1 give 0x10D.
uint32_t OldFlags(uint32_t flags, uint32_t word)
{
    if (flags & kOldFlagA)
        flags = (flags & ~kOldFlagA) | kNewFlagA;
    if (flags & kOldFlagB)
        flags = (flags & ~kOldFlagB) | kNewFlagB;
    if (word & kOldWordBit)
        flags |= kOldFlagA;
    return flags;
}

// A whole-string comparison that ignores case; a null text or a string that can't be made never
// matches.
bool IsKeyword(const char16_t* text, const char16_t* keyword)
{
    if (!text)
        return false;
    ObjRef<IStr> s(MakeStr(text));
    return s && s->StrCompareNoCase(keyword) == 0;
}

} // namespace

CKvwText2::CKvwText2(IMObject* doc, IMObject* owner) : CKvwTextLine(doc, kText2Kind)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

IMObject* MakeKvwText2(IMObject* doc, IMObject* owner)
{
    return new CKvwText2(doc, owner);
}

void* CKvwText2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntSetRadius: return OnSetHeight(MPPTR);
    case MSG_EntSetStart: return OnSetBearing(MPPTR);
    case MSG_EntSetPoint2: return OnSetPoint(MPPTR);
    case MSG_EntSetText: return OnSetText(MPPTR);
    // Hands out the text string itself, and only when the parameter is null.
    case MSG_EntGetTextStr: return MPPTR ? IM_RTN_NULL : m_text;
    case MSG_EntSetTextRec: return OnSetTextRec(MPPTR);
    case MSG_EntGetGeom: return OnGetGeom(MPPTR);
    case MSG_EntScale: return OnScale(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_ScriptRunText: return OnRunText(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    }
    return CKvwTextLine::Msg(MSGID, MPPTR);
}

void CKvwText2::Stale()
{
    Msg(MSG_DbSetExtInvalid, MsgParm(1));
    m_item.Invalidate();
}

// Values follow the format string's order: font name, height, bearing, stretch, line spacing, a
// fixed "Individual", alignment, text and origin.
void* CKvwText2::OnListText(MSGP)
{
    const TXSTYLE& s = m_item.style;
    return KvwListText(this, MPPTR, KvwText(kListText), u"sdavvsssp", m_item.FontName(), s.height, s.bearing, s.stretch,
                       s.lineSpacing, u"Individual", m_item.AlignName(), m_text ? m_text->StrText() : u"", &m_item.origin);
}

// A dialog open on this text turns to the copy that replaces it, and this
// text forgets it at once: once the dialog ends, nothing may reach it from
// here (undo can bring this text back).
void* CKvwText2::OnDuplicate(MSGP)
{
    MPARMPTR(const MSGS_EntDuplicate*, m);
    CKvwText2* copy = KvwNewDuplicate(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    CopyLineTo(copy);
    // Only an inserted copy takes over the dialog.
    if (m_dialog && m && m->insert) {
        MSGS_DlgTextEditInit init{copy, copy->m_text};
        m_dialog->Msg(MSG_DlgTextEditInit, &init);
        m_dialog = nullptr;
    }
    return static_cast<IEntity*>(copy);
}

// The insertion point moves; height and bearing stay.
void* CKvwText2::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    if (m)
        TFormP2(m, &m_item.origin);
    Stale();
    return IM_RTN_NULL;
}

// Only index 0 is accepted; any other index returns FALSE and changes nothing.
void* CKvwText2::OnSetHeight(MSGP)
{
    MPARMPTR(const MSGS_EntSetValue*, m);
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    Stale();
    m_item.style.height = m->d;
    return IM_RTN_TRUE;
}

void* CKvwText2::OnSetBearing(MSGP)
{
    MPARMPTR(const MSGS_EntSetValue*, m);
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    Stale();
    m_item.style.bearing = m->d;
    return IM_RTN_TRUE;
}

void* CKvwText2::OnSetPoint(MSGP)
{
    MPARMPTR(const MSGS_EntSetPoint2*, m);
    // Stale runs even when the message is then rejected.
    Stale();
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    m_item.origin = m->pt;
    return IM_RTN_TRUE;
}

void* CKvwText2::OnSetText(MSGP)
{
    MPARMPTR(const MSGS_EntSetValue*, m);
    if (!m || m->index != 0 || !m_text)
        return IM_RTN_FALSE;
    Stale();
    // A null string pointer empties the text.
    m_text->StrSet(m->ptr ? static_cast<const char16_t*>(m->ptr) : u"");
    return IM_RTN_TRUE;
}

void* CKvwText2::OnSetTextRec(MSGP)
{
    MPARMPTR(const MSGS_EntSetValue*, m);
    if (!m || m->index != 0 || !m->ptr)
        return IM_RTN_FALSE;
    Stale();
    // The whole style is replaced from the record m->ptr points to.
    m_item.style = *static_cast<const TXSTYLE*>(m->ptr);
    return IM_RTN_TRUE;
}

void* CKvwText2::OnGetGeom(MSGP)
{
    return reinterpret_cast<uintptr_t>(MPPTR) == kTextGeomKind ? &m_item.Item() : IM_RTN_NULL;
}

// Factors that are not greater than 0 change nothing.
void* CKvwText2::OnScale(MSGP)
{
    MPARMPTR(const double*, factor);
    Stale();
    if (factor && *factor > 0.0)
        m_item.style.height *= *factor;
    return IM_RTN_NULL;
}

void* CKvwText2::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"text_2d",
                         {{u"origin", &m_item.origin, MDT_PT2},
                          {u"text", &m_text, MDT_STR},
                          {u"font", &m_item.fontId, MDT_REF66},
                          {u"txstyle", &m_item.style, MDT_TEXTSTYLE}});
}

// "EDITTEXT;" in any case edits a copy.
void* CKvwText2::OnRunText(MSGP)
{
    if (!IsKeyword(static_cast<const char16_t*>(MPPTR), kEditKeyword))
        return CKvwTextLine::Msg(MSG_ScriptRunText, MPPTR);
    EditInCopy();
    return IM_RTN_TRUE;
}

// An empty text is no object: the answer makes the reader drop it with
// whatever is attached to it.
void* CKvwText2::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t version) {
        // The item is read into a copy, so a failed or empty record leaves the current item as it
        // was.
        KvwTextItem item;
        item.CopyFrom(m_item);
        // The older body: 16-bit font id, 32-bit floats, line spacing scaled by kKvwPercent, then
        // the two flag words.
        if (version < KVW_V25) {
            item.fontId = in.Get16();
            item.origin.x = in.GetF32();
            item.origin.y = in.GetF32();
            item.style.height = in.GetF32();
            item.style.stretch = in.GetF32();
            item.style.bearing = in.GetF32();
            item.style.lineSpacing = in.GetF32() * kKvwPercent;
            const uint32_t flags = in.Get16();
            const uint32_t word = in.Get16();
            item.style.flags = OldFlags(flags, word);
            item.style.justification = in.Get16();
        } else {
            item.origin.x = in.GetF64();
            item.origin.y = in.GetF64();
            in.Skip(kV25Reserved);
            item.ReadStyle(in, version);
        }
        ObjRef<IStr> text(MakeStr());
        if (!in.Ok() || !text || !KvwReadRecStr(text.Get(), in, version) || text->StrLength() == 0)
            return false;
        m_item.CopyFrom(item);
        m_item.Invalidate();
        m_text->StrSetStr(text.Get());
        return true;
    });
}

// Writers skip an empty text by its size; should one reach here anyway it
// erases itself and writes nothing.
void* CKvwText2::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    if (!m_text || m_text->StrLength() == 0) {
        Msg(MSG_DbSetErased, MsgParm(1));
        return m ? m->cursor : IM_RTN_NULL;
    }
    // A null parameter writes with version 0.
    const uint32_t version = m ? m->version : 0;
    return KvwWriteRecord(this, MPPTR, [this, version](CBlockWriter& out) {
        out.PutF64(m_item.origin.x);
        out.PutF64(m_item.origin.y);
        // Zero bytes fill the reserved space the reader skips.
        for (size_t i = 0; i < kV25Reserved; ++i)
            out.Put8(0);
        m_item.WriteStyle(out, version);
        KvwWriteRecStr(m_text, out, version);
    });
}

// From KVW_V40 each character takes two bytes, before it one, counted over the length plus one.
// Example: 5 characters at V40 give 72 + 2 × 6 = 84.
void* CKvwText2::OnRecSize(MSGP)
{
    const uint32_t length = m_text ? m_text->StrLength() : 0;
    if (length == 0)
        return MRTNVAL(kNotWritten);
    const uint32_t unit = MsgU32(MPPTR) >= KVW_V40 ? 2 : 1;
    return MRTNVAL(kV25Fixed + static_cast<int32_t>(unit * (length + 1)));
}
