/*
 * Keeps the record of an unread drawing-object type and answers the document's read, write and
 * size messages from those bytes. Reading fills m_data, m_bodyAt and m_storedVersion, and the
 * writing and sizing handlers depend on all three. Both handlers compare the stored version's
 * common layout with the output version's. When they match, the kept bytes are copied with the
 * current id patched in. When they differ, fresh common fields are written ahead of the kept body.
 */
#include "file/CKvwUnknown.h"

#include "base/CommonFields.h"
#include "file/KeptRecords.h"
#include "base/KvwText.h"

namespace {

constexpr uint32_t kTypeNameText = 187;
constexpr uint32_t kListText = 188;

} // namespace

CKvwUnknown::CKvwUnknown(IMObject* doc, uint32_t type) : CKvwEntity(doc, nullptr), m_type(type) {}

// Answers the record and naming messages itself; every other message goes to CKvwEntity.
void* CKvwUnknown::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_UNKNOWN);
    case MSG_EntType: return MRTNVAL(m_type);
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kTypeNameText));
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

// The sender has checked the length word against its bytes; the common
// fields are read for the object's properties and id, the whole record is
// kept.
void* CKvwUnknown::OnReadRec(MSGP)
{
    MPARMPTR(const MSGS_DocReadRec*, m);
    if (!m || !m->rec)
        return IM_RTN_TRUE;
    // Stored before the common fields are read; SameLayout and OnRecSize compare every later
    // output version against it.
    m_storedVersion = m->version;
    // The reader is bounded by the length word at the record's start.
    CBlockReader in(m->rec, ReadLE32(m->rec));
    uint32_t length = 0;
    if (!KvwReadCommonFields(this, in, m->version, &length))
        return IM_RTN_TRUE;
    // The kept bytes start at the record's first byte and run for the length the common-field
    // reader reports.
    m_data.assign(m->rec, m->rec + length);
    // The body starts right after the common fields, so m_data from m_bodyAt onward is what
    // OnWriteRec appends after fresh fields.
    m_bodyAt = in.Offset();
    return IM_RTN_NULL;
}

bool CKvwUnknown::SameLayout(uint32_t out) const
{
    return KvwSameCommonLayout(m_storedVersion, out);
}

void* CKvwUnknown::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    if (!m || !m->cursor)
        return IM_RTN_NULL;
    if (SameLayout(m->version)) {
        std::copy(m_data.begin(), m_data.end(), m->cursor);
        // The object's id now, which reading may have changed (a stored 0,
        // an id taken, the id base).
        size_t idAt = KvwCommonIdAt(m->version);
        // The id is written only if its four bytes lie before the body; otherwise the copied bytes
        // stay as read. The bytes go in little-endian order, so id 0x01020304 becomes 04 03 02 01.
        if (idAt + sizeof(uint32_t) <= m_bodyAt) {
            uint32_t id = MsgU32(Msg(MSG_DbId, nullptr));
            for (size_t i = 0; i < sizeof(uint32_t); ++i)
                m->cursor[idAt + i] = static_cast<uint8_t>(id >> (8 * i));
        }
        // The cursor is returned moved past the copied record.
        return m->cursor + m_data.size();
    }
    CBlockWriter out(KvwRecordLength(this, m->version));
    KvwWriteCommonFields(this, out, m->version);
    out.PutBytes(m_data.data() + m_bodyAt, m_data.size() - m_bodyAt);
    return KvwPutRecord(out, m->cursor);
}

void* CKvwUnknown::OnRecSize(MSGP)
{
    uint32_t out = MsgU32(MPPTR);
    // The answer is -1 when this type's kept record cannot go into the output version.
    if (!KvwKeptRecordFits(m_storedVersion, out, m_type))
        return MRTNVAL(-1);
    // For another layout only the body is counted, since the common fields are written fresh.
    if (!SameLayout(out))
        return MRTNVAL(static_cast<uint32_t>(m_data.size() - m_bodyAt));
    uint32_t props = KvwPropsSize(this, out);
    // This guard stops the unsigned subtraction below from wrapping.
    if (m_data.size() < props)
        return MRTNVAL(-1);
    // For 120 kept bytes with a 40-byte property block the answer is 80, so the two together give
    // the whole kept record.
    return MRTNVAL(static_cast<uint32_t>(m_data.size()) - props);
}

void* CKvwUnknown::OnListText(MSGP)
{
    MPARMPTR(IStr*, out);
    if (!out)
        return IM_RTN_NULL;
    ObjRef<IStr> line(MakeStr());
    StrFormat(line.Get(), u"ii", KvwText(kListText), m_type, static_cast<uint32_t>(m_data.size()));
    out->StrAppendStr(line.Get());
    return IM_RTN_NULL;
}
