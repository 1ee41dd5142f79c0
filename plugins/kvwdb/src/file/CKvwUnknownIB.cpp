#include "file/CKvwUnknownIB.h"

#include <algorithm>

#include "file/KeptRecords.h"

namespace {

// The item header written for a version: type and sub-code in two bytes
// each and the id from version 40, one byte each and six spare bytes below
// 25, one byte each between.
uint32_t HeadBytes(uint32_t version)
{
    if (version >= KVW_V40)
        return 12;
    return version >= KVW_V25 ? 6 : 12;
}

} // namespace

CKvwUnknownIB::CKvwUnknownIB(IMObject* doc) : CKvwEntity(doc, nullptr, NoProps{}) {}

void* CKvwUnknownIB::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_ENTITY);
    case MSG_EntItemKind: return MRTNVAL(m_head.sub);
    case MSG_EntIsTableItem: return IM_RTN_TRUE;
    case MSG_EntIsPickable:
    case MSG_EntType: return IM_RTN_NULL;
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

// The body is whatever follows the header, to the end of the record,
// whatever the entry's property-block size says.
void* CKvwUnknownIB::OnReadRec(MSGP)
{
    MPARMPTR(const MSGS_DocReadRec*, m);
    if (!m || !m->rec)
        return IM_RTN_TRUE;
    m_storedVersion = m->version;
    CBlockReader in(m->rec, ReadLE32(m->rec));
    // The header reader may step over fields of its own; the kept body
    // starts right after the header whatever it skipped.
    if (!KvwReadTableHeader(this, in, &m_head, m->version) || !in.Seek(HeadBytes(m->version)))
        return IM_RTN_TRUE;
    size_t left = in.Left();
    const uint8_t* body = in.Bytes(left);
    m_data.assign(body, body + left);
    return IM_RTN_NULL;
}

void* CKvwUnknownIB::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    if (!m || !m->cursor)
        return IM_RTN_NULL;
    CBlockWriter out(KvwRecordLength(this, m->version));
    KvwWriteTableHeader(this, out, m_head, m->version);
    out.PutBytes(m_data.data(), m_data.size());
    return KvwPutRecord(out, m->cursor);
}

// Sized so that the writer's room (this plus the property-block size) is
// the fresh header and the body, exactly.
void* CKvwUnknownIB::OnRecSize(MSGP)
{
    uint32_t out = MsgU32(MPPTR);
    // A sub-code that needs two bytes does not fit a one-byte head.
    if (!KvwKeptRecordFits(m_storedVersion, out, m_head.sub))
        return MRTNVAL(-1);
    uint64_t whole = uint64_t{HeadBytes(out)} + m_data.size();
    uint32_t props = KvwPropsSize(this, out);
    if (whole < props || whole > INT32_MAX)
        return MRTNVAL(-1);
    return MRTNVAL(static_cast<int32_t>(whole - props));
}
