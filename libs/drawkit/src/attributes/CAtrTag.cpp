/*
 * Keeps a name and a value on an entity, answers queries for either text, and tells whether a
 * search's name and optional value match them, ignoring case. The record body is the name text,
 * one flag byte, the value text and twelve zero bytes. Reading stops after the value, so the
 * record's size bound covers the rest. The two-argument maker makes a fresh tag on every call and
 * sets only the texts it is given.
 */
#include "attributes/CAtrTag.h"

namespace {

constexpr uint32_t kListTag = 1105;
// Bytes after the value text that the record carries and readers skip.
constexpr uint32_t kTagFiller = 12;

} // namespace

CAtrTag::CAtrTag(IMObject* owner) : CAttribute(owner, ATRKIND_TAG), m_name(MakeStr()), m_value(MakeStr())
{
    MadeUndoable();
}

CAtrTag::~CAtrTag()
{
    if (m_name)
        m_name->Release();
    if (m_value)
        m_value->Release();
}

void* CAtrTag::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_AtrSetText: return OnSetName(MPPTR);
    // TextOf never returns null, so a caller gets "" for an empty name.
    case MSG_AtrGetText: return const_cast<char16_t*>(TextOf(m_name));
    case MSG_AtrGetTextStr: return m_name;
    // MSG_AtrGetData answers nothing here; it only opens the entity editor on this tag.
    case MSG_AtrGetData: OpenEntityEditor(); return IM_RTN_NOTHING;
    case MSG_AtrEventType: return OnSetValue(MPPTR);
    case MSG_AtrPerform: return const_cast<char16_t*>(TextOf(m_value));
    case MSG_AtrEdit: return m_value;
    case MSG_AtrMatch: return OnMatch(MPPTR);
    }
    return MSGFWDBASE(CAttribute, MSGID);
}

void* CAtrTag::OnSetName(MSGP)
{
    SetText(m_name, static_cast<const char16_t*>(MPPTR));
    return IM_RTN_NOTHING;
}

void* CAtrTag::OnSetValue(MSGP)
{
    SetText(m_value, static_cast<const char16_t*>(MPPTR));
    return IM_RTN_NOTHING;
}

// The name must match first; a null value in the search then matches any value. For example, name
// "Color" with no value matches a tag named "color" whatever its value.
void* CAtrTag::OnMatch(MSGP)
{
    MPARMPTR(const MSGS_AtrMatch*, m);
    // A mismatch, or no match record at all, answers 0.
    if (!m || !SameText(m->name, TextOf(m_name)))
        return MRTNVAL(0);
    return MRTNVAL(!m->value || SameText(m->value, TextOf(m_value)) ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Record, listing, metadata, duplication.

uint32_t CAtrTag::BodySize() const
{
    // Name text, one flag byte, value text, then the filler; with name and value of sizes 10 and
    // 6, this gives 10 + 1 + 6 + 12 = 29.
    return SizeText(m_name) + 1 + SizeText(m_value) + kTagFiller;
}

void CAtrTag::WriteBody(uint8_t** cursor) const
{
    SaveText(cursor, m_name);
    AtrPutU8(cursor, m_flag);
    SaveText(cursor, m_value);
    // The filler is written as zeros so that the size from BodySize and the bytes written agree.
    for (uint32_t i = 0; i < kTagFiller; ++i)
        AtrPutU8(cursor, 0);
}

bool CAtrTag::ReadBody(AtrReader& in)
{
    // The filler after the value has no meaning; the size word skips it.
    return in.Text(m_name) && in.U8(&m_flag) && in.Text(m_value);
}

void CAtrTag::ListText(IStr* out)
{
    AppendListing(out, kListTag, u"ss", TextOf(m_name), TextOf(m_value));
}

void CAtrTag::EnumFields(MDPARM* parm, IMObject* mdm)
{
    ReportField(parm, mdm, u"tag", &m_name, MDT_STR, 0);
    ReportField(parm, mdm, u"value", &m_value, MDT_STR, 0);
}

CAttribute* CAtrTag::MakeEmpty(IMObject* owner) const
{
    return new CAtrTag(owner);
}

void CAtrTag::CopyFrom(const CAttribute& source)
{
    const auto& from = static_cast<const CAtrTag&>(source);
    // Each string is overwritten in place only when both sides have one; a missing string leaves
    // that field as it was.
    if (m_name && from.m_name)
        m_name->StrSetStr(from.m_name);
    if (m_value && from.m_value)
        m_value->StrSetStr(from.m_value);
}

// ---------------------------------------------------------------------------
// Makers.

IAttribute* MakeAtrTag(IEntity* entity)
{
    return entity ? new CAtrTag(entity) : nullptr;
}

IAttribute* MakeAtrTag(IEntity* entity, const char16_t* name, const char16_t* value)
{
    // Always a new one: an entity may carry several tags.
    IAttribute* tag = MakeAtrTag(entity);
    if (!tag)
        return nullptr;
    // A null name or value leaves that text empty, as the constructor made it.
    if (name)
        tag->AtrSetText(name);
    if (value)
        tag->AtrEventType(const_cast<char16_t*>(value));
    return tag;
}
