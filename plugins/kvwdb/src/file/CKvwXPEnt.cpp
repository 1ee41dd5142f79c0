/*
 * Stands in for an entity record whose type another plug-in implements. Msg dispatches first by
 * message class: tree messages go to CDbObject, and entity messages go to OnEntityMsg. Next come
 * the proxy's own messages, then the implementation if there is one, and only then the local
 * record handlers. Reading looks up the owning plug-in by XP id and asks it to make an
 * implementation. If no implementation is set, the bytes after the id are kept and written back.
 * The implementation pointer is released on replacement and in the destructor.
 */
#include "file/CKvwXPEnt.h"

#include "base/CommonFields.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

// Masking keeps the class bits, for example 0xA05 & 0xFFFFFF00 gives 0xA00, the entity class.
constexpr uint32_t kClassMask = 0xFFFFFF00;
constexpr uint32_t kTreeClass = 0x100;
constexpr uint32_t kEntityClass = 0xA00;
constexpr char16_t kTypeName[] = u"XP Entity";
constexpr char16_t kListFormat[] = u"  xpid=%1 ndata=%2\n";

// The XP id takes two bytes in the oldest files, four after.
uint32_t XPIdBytes(uint32_t version)
{
    return version < KVW_V25 ? sizeof(uint16_t) : sizeof(uint32_t);
}

} // namespace

CKvwXPEnt::CKvwXPEnt(IMObject* doc) : CKvwEntity(doc, nullptr) {}

CKvwXPEnt::~CKvwXPEnt()
{
    if (m_impl)
        m_impl->Release();
    m_impl = nullptr;
}

void* CKvwXPEnt::Msg(MSGDISPATCH)
{
    // Class dispatch comes first, so tree-class messages never reach the implementation, and
    // entity-class ones reach it only through OnEntityMsg.
    switch (MSGID & kClassMask) {
    case kTreeClass: return CDbObject::Msg(MSGID, MPPTR);
    case kEntityClass: return OnEntityMsg(MSGID, MPPTR);
    }
    bool handled = true;
    void* answer = OnOwnMsg(MSGID, MPPTR, &handled);
    if (handled)
        return answer;
    // Once an implementation is set, it answers the record read, write and size messages and the
    // names, not the kept bytes.
    if (m_impl)
        return m_impl->Msg(MSGID, MPPTR);
    switch (MSGID) {
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    case MSG_EntTypeName: return const_cast<char16_t*>(kTypeName);
    case MSG_EntListText: return OnListText(MPPTR);
    }
    // Without an implementation, unknown messages outside the two classes get null and do not fall
    // through to CKvwEntity.
    return IM_RTN_NULL;
}

// The proxy keeps the properties; the implementation hears colour changes
// and answers the menus.
void* CKvwXPEnt::OnEntityMsg(uint32_t id, void* parm)
{
    switch (id) {
    case MSG_EntSetColor: {
        // The base records the colour first; the implementation's answer is returned when there is
        // one.
        void* own = CKvwEntity::Msg(id, parm);
        return m_impl ? m_impl->Msg(id, parm) : own;
    }
    case MSG_EntRightClick: return m_impl ? m_impl->Msg(id, parm) : IM_RTN_NULL;
    }
    return CKvwEntity::Msg(id, parm);
}

void* CKvwXPEnt::OnOwnMsg(uint32_t id, void* parm, bool* handled)
{
    switch (id) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_XPENT);
    case MSG_EntType: return MRTNVAL(KVWREC_XPENT);
    case MSG_EntXPGetImpl: return m_impl;
    case MSG_EntXPGetId: return MRTNVAL(m_xpid);
    case MSG_EntXPSetImpl: return OnSetImpl(parm);
    case MSG_MDMEnumObjData: return m_impl ? m_impl->Msg(id, parm) : IM_RTN_NULL;
    }
    *handled = false;
    return IM_RTN_NULL;
}

void* CKvwXPEnt::OnSetImpl(MSGP)
{
    MPARMPTR(const MSGS_EntXPSetImpl*, m);
    if (!m)
        return IM_RTN_NULL;
    // The old implementation is released only if it differs, so setting the same one again keeps
    // its reference.
    if (m_impl && m_impl != m->impl)
        m_impl->Release();
    m_impl = m->impl;
    m_plugin = m->plugin;
    m_xpid = m->xpid;
    return IM_RTN_NULL;
}

// The owning plug-in, when loaded, may make an implementation that reads
// the rest of the record; it is told how many bytes that rest holds.
void* CKvwXPEnt::OnReadRec(MSGP)
{
    MPARMPTR(const MSGS_DocReadRec*, m);
    if (!m || !m->rec)
        return IM_RTN_TRUE;
    CBlockReader in(m->rec, ReadLE32(m->rec));
    uint32_t length = 0;
    if (!KvwReadCommonFields(this, in, m->version, &length))
        return IM_RTN_TRUE;
    // The implementation is handed the record from the XP id onward, and left counts the bytes
    // from there to the record's end.
    const uint8_t* idAt = in.Pos();
    uint32_t left = static_cast<uint32_t>(in.Left());
    // Files before V25 store a two-byte id.
    m_xpid = m->version < KVW_V25 ? in.Get16() : in.Get32();
    if (!in.Ok())
        return IM_RTN_TRUE;
    auto* xps = GPObj<IXPMgr>(hXPMgr);
    m_plugin = xps ? xps->XPFind(m_xpid) : nullptr;
    if (m_plugin) {
        // m_impl is checked after this call, so an implementation set during it means the rest of
        // the record is not copied.
        MSGS_DocMakeXPObject make{idAt, m->version, this, left};
        m_plugin->Msg(MSG_DocMakeXPObject, &make);
    }
    if (!m_impl) {
        size_t rest = in.Left();
        const uint8_t* bytes = in.Bytes(rest);
        m_data.assign(bytes, bytes + rest);
    }
    return IM_RTN_NULL;
}

void* CKvwXPEnt::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    if (!m || !m->cursor)
        return IM_RTN_NULL;
    CBlockWriter out(KvwRecordLength(this, m->version));
    KvwWriteCommonFields(this, out, m->version);
    if (m->version < KVW_V25)
        out.Put16(static_cast<uint16_t>(m_xpid));
    else
        out.Put32(m_xpid);
    out.PutBytes(m_data.data(), m_data.size());
    return KvwPutRecord(out, m->cursor);
}

void* CKvwXPEnt::OnRecSize(MSGP)
{
    uint32_t out = MsgU32(MPPTR);
    // The size is the id width plus the kept bytes, for example 2 + 10 = 12 below V25.
    return MRTNVAL(static_cast<int32_t>(XPIdBytes(out) + m_data.size()));
}

void* CKvwXPEnt::OnListText(MSGP)
{
    MPARMPTR(IStr*, out);
    if (!out)
        return IM_RTN_NULL;
    // The base's property list is written first, then the XP line.
    CKvwEntity::Msg(MSG_EntListProps, out);
    ObjRef<IStr> line(MakeStr());
    // The byte count uses the current version's id width, whatever version the record was read
    // from.
    StrFormat(line.Get(), u"ii", kListFormat, m_xpid, static_cast<uint32_t>(XPIdBytes(KVW_VCURRENT) + m_data.size()));
    out->StrAppendStr(line.Get());
    return IM_RTN_NULL;
}
