/*
 * Keeps a selection as an ordered array of object pointers, plus a hash table from each object to
 * its lowest entry and its entry count, all driven by message ids. The plain add message clears
 * any earlier entry of the object before appending. The bulk adds (selected objects, the global
 * list, stored ids) append without that check, so an object may hold several entries. Removing
 * clears an entry to null rather than closing the gap, so indexes stay put and the count falls
 * only on clear. Stored ids are a little-endian count followed by one 32-bit id per entry.
 */
#include "attributes/CSelSet.h"

#include "basekit/core/ObjRef.h"
#include "basekit/system/ISystem.h"
#include "basekit/tree/IDbEnumObj.h"
#include "basekit/tree/IDbObject.h"

namespace {

// The document's answer to this id is its object of that id.
constexpr uint32_t kDocObjectOfId = 0x2202;
constexpr uint32_t kIdBytes = 4;

// Built byte by byte, so neither the block's alignment nor the host's byte order matters.
uint32_t Read32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint8_t* Write32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        *p++ = static_cast<uint8_t>(v >> (8 * i));
    return p;
}

} // namespace

ISelSet* MakeSelSet(IMObject* doc)
{
    // The first block holds kGrowStep entries, matching the starting m_capacity.
    auto** members = static_cast<IMObject**>(SysAlloc(sizeof(IMObject*) * CSelSet::kGrowStep));
    if (!members)
        return nullptr;
    return new CSelSet(doc, members);
}

ISelSet* MakeSelSet(IMObject* doc, IMObject* obj)
{
    ISelSet* set = MakeSelSet(doc);
    // An object that answers MSG_SSFill with a nonzero result is taken to have filled the set
    // itself; otherwise it becomes the only member.
    if (set && obj && !obj->Msg(MSG_SSFill, set))
        set->SSAdd(obj);
    return set;
}

CSelSet::CSelSet(IMObject* doc, IMObject** members) : m_doc(doc), m_members(members) {}

CSelSet::~CSelSet()
{
    SysFree(m_members);
}

void* CSelSet::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_SSIsSelSet: return IM_RTN_TRUE;
    case MSG_SSGetArray: return m_members;
    case MSG_SSAdd: return OnAdd(MPPTR);
    case MSG_SSAddSelected: return OnAddSelected(MPPTR);
    case MSG_SSIndexOf: return OnIndexOf(MPPTR);
    case MSG_SSRemove: return OnRemove(MPPTR);
    case MSG_SSReplace: return OnReplace(MPPTR);
    case MSG_SSSendAll: return OnSendAll(MPPTR);
    case MSG_SSForEach: return OnForEach(MPPTR);
    case MSG_SSNext: return OnNext();
    case MSG_SSReadIds: return OnReadIds(MPPTR);
    // Four bytes of count plus four per entry, worked in 64 bits so a large count cannot wrap; for
    // example, 3 entries give 16 bytes.
    case MSG_SSStoredSize: return MRTNVAL(kIdBytes + kIdBytes * static_cast<uint64_t>(m_count));
    case MSG_SSWriteIds: return OnWriteIds(MPPTR);
    case MSG_SSGetDoc: return m_doc;
    case MSG_SSFirst: m_cursor = 0; return IM_RTN_NOTHING;
    case MSG_SSCount: return MRTNVAL(m_count);
    // The count and the table go, but the array's memory and capacity stay.
    case MSG_SSClear: m_count = 0; m_where.clear(); return IM_RTN_NOTHING;
    case MSG_SSAddList: return OnAddList(MPPTR);
    case MSG_SSHide: return SendMembers(MSG_DbSetVisible, MsgParmBool(false));
    case MSG_SSShow: return SendMembers(MSG_DbSetVisible, MsgParmBool(true));
    case MSG_SSErase: return SendMembers(MSG_DbSetErased, MsgParmBool(true));
    case MSG_SSUnerase: return SendMembers(MSG_DbSetErased, MsgParmBool(false));
    }
    return IM_RTN_IGNORED;
}

bool CSelSet::Grow(uint32_t more)
{
    // Capacity rises in whole steps until count plus more fits. For example, count 1024, capacity
    // 1024 and more 1 give 2048. The byte size is checked to fit 32 bits before the realloc.
    uint64_t capacity = m_capacity;
    while (static_cast<uint64_t>(m_count) + more > capacity)
        capacity += m_growStep;
    if (capacity == m_capacity)
        return true;
    if (capacity > UINT32_MAX / sizeof(IMObject*))
        return false;
    auto** grown = static_cast<IMObject**>(SysRealloc(m_members, sizeof(IMObject*) * capacity));
    if (!grown)
        return false;
    m_members = grown;
    m_capacity = static_cast<uint32_t>(capacity);
    return true;
}

bool CSelSet::Append(IMObject* obj)
{
    if (!Grow(1))
        return false;
    // The table is told before the count moves, so it records the index that is about to be
    // written.
    Noted(m_count, obj);
    m_members[m_count++] = obj;
    return true;
}

void CSelSet::Noted(uint32_t i, IMObject* obj)
{
    if (!obj)
        return;
    // A new object takes i as its first entry; a known one keeps the lower index. Its count rises
    // either way.
    auto [it, made] = m_where.try_emplace(obj, Where{i, 0});
    if (!made && i < it->second.first)
        it->second.first = i;
    ++it->second.count;
}

void CSelSet::Clear(uint32_t i)
{
    IMObject* obj = m_members[i];
    m_members[i] = nullptr;
    auto it = obj ? m_where.find(obj) : m_where.end();
    if (it == m_where.end())
        return;
    // An object's last entry takes it out of the table. When the cleared entry was its first, the
    // first index moves on to the next entry that still holds it.
    if (--it->second.count == 0) {
        m_where.erase(it);
        return;
    }
    // Only objects added through the messages that keep every entry (the
    // selected objects, the plug-in list, stored ids) are held twice: the
    // next entry is looked for after this one.
    if (it->second.first == i) {
        uint32_t next = i + 1;
        while (next < m_count && m_members[next] != obj)
            ++next;
        it->second.first = next;
    }
}

void CSelSet::Rebuild()
{
    m_where.clear();
    // Every non-null entry is noted again in order, so each object's first entry is its lowest
    // index once more.
    for (uint32_t i = 0; i < m_count; ++i)
        Noted(i, m_members[i]);
}

int32_t CSelSet::IndexOf(IMObject* obj)
{
    // A cleared entry is found by walking the array: the table keeps objects.
    if (!obj) {
        // Null entries are not in the table, so the answer is the first cleared index found by a
        // walk.
        for (uint32_t i = 0; i < m_count; ++i) {
            if (!m_members[i])
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    auto it = m_where.find(obj);
    if (it == m_where.end())
        return -1;
    // The entry a caller cleared through the array is noticed here.
    if (it->second.first >= m_count || m_members[it->second.first] != obj) {
        Rebuild();
        it = m_where.find(obj);
        if (it == m_where.end())
            return -1;
    }
    return static_cast<int32_t>(it->second.first);
}

void* CSelSet::OnAdd(MSGP)
{
    MPARMPTR(IMObject*, obj);
    // Room is made before the earlier entry is cleared, so a failed grow leaves the set as it was.
    if (!Grow(1))
        return IM_RTN_FALSE;
    // An object is in the set once: its earlier entry is cleared.
    if (const int32_t i = IndexOf(obj); i >= 0 && obj)
        Clear(static_cast<uint32_t>(i));
    // The old entry stays as a null hole and the new one goes at the end, so adding an object
    // again moves it last.
    return MRTNVAL(Append(obj));
}

void* CSelSet::OnAddSelected(MSGP)
{
    MPARMPTR(IDbEnumObj*, given);
    if (!given)
        return IM_RTN_FALSE;
    ObjRef<IDbEnumObj> e(given);   // the set takes over the caller's reference
    bool ok = true;
    // Only selected objects enter, and each one appended has its flag cleared. A failed append
    // stops the walk but keeps the objects already appended.
    while (IDbObject* o = e->DbEnumNext()) {
        if (!o->DbIsSelected())
            continue;
        if (!Append(o)) {
            ok = false;
            break;
        }
        // The selection moves from the object's flag into the set.
        o->DbSetSelected(false);
    }
    return MRTNVAL(ok);
}

void* CSelSet::OnIndexOf(MSGP)
{
    return MRTNVAL(IndexOf(static_cast<IMObject*>(MPPTR)));
}

void* CSelSet::OnRemove(MSGP)
{
    const int32_t i = IndexOf(static_cast<IMObject*>(MPPTR));
    // A null parameter would find a cleared entry, so it is refused rather than cleared again.
    if (i < 0 || !MPPTR)
        return IM_RTN_FALSE;
    Clear(static_cast<uint32_t>(i));
    return IM_RTN_TRUE;
}

void* CSelSet::OnReplace(MSGP)
{
    MPARMPTR(const MSGS_SSReplace*, m);
    // The replacement takes the old entry's index; a null newObj leaves that entry cleared.
    const int32_t i = m ? IndexOf(m->oldObj) : -1;
    if (i < 0)
        return IM_RTN_FALSE;
    Clear(static_cast<uint32_t>(i));
    m_members[i] = m->newObj;
    Noted(static_cast<uint32_t>(i), m->newObj);
    return IM_RTN_TRUE;
}

void* CSelSet::SendMembers(uint32_t msg, void* parm)
{
    // Null entries are skipped, so cleared members are sent nothing.
    for (uint32_t i = 0; i < m_count; ++i) {
        if (m_members[i])
            m_members[i]->Msg(msg, parm);
    }
    return IM_RTN_NOTHING;
}

void* CSelSet::OnSendAll(MSGP)
{
    // The one parameter serves both as the message id and as the parameter passed to each member.
    return SendMembers(MsgU32(MPPTR), MPPTR);
}

void* CSelSet::OnForEach(MSGP)
{
    MPARMPTR(const MSGS_SSForEach*, m);
    if (!m || !m->receiver)
        return IM_RTN_NOTHING;
    for (uint32_t i = 0; i < m_count; ++i) {
        if (m_members[i])
            m->receiver->Msg(m->msg, m_members[i]);
    }
    return IM_RTN_NOTHING;
}

void* CSelSet::OnNext()
{
    // Entries come back in array order as the cursor advances; past the count the answer is null.
    if (m_cursor >= m_count)
        return IM_RTN_NULL;
    return m_members[m_cursor++];
}

void* CSelSet::OnReadIds(MSGP)
{
    MPARMPTR(const MSGS_SSReadIds*, m);
    if (!m || !m->block || m->size < kIdBytes)
        return IM_RTN_NULL;
    // The stored count must be backed by the block: a damaged count asks
    // for nothing and adds nothing.
    const uint32_t count = Read32(m->block);
    // For example, a 12-byte block holds at most (12 - 4) / 4 = 2 ids, so a stored count of 3 is
    // refused before anything grows.
    if (count > (m->size - kIdBytes) / kIdBytes || !Grow(count))
        return IM_RTN_NULL;
    const uint8_t* p = m->block + kIdBytes;
    for (uint32_t i = 0; i < count; ++i, p += kIdBytes) {
        // The document turns each id into an object. With no document, or a null answer, a null
        // entry is still appended, so the entry count matches the stored count.
        auto* obj = static_cast<IMObject*>(m->doc ? m->doc->Msg(kDocObjectOfId, MsgParm(Read32(p))) : nullptr);
        Noted(m_count, obj);
        m_members[m_count++] = obj;
    }
    // The address just past the ids read, so the caller can go on reading the block.
    return const_cast<uint8_t*>(p);
}

void* CSelSet::OnWriteIds(MSGP)
{
    MPARMPTR(uint8_t*, p);
    if (!p)
        return IM_RTN_NULL;
    // Cleared entries are written as id 0; the buffer must hold the size answered by
    // MSG_SSStoredSize.
    p = Write32(p, m_count);
    for (uint32_t i = 0; i < m_count; ++i)
        p = Write32(p, m_members[i] ? MsgU32(m_members[i]->Msg(MSG_DbId, nullptr)) : 0);
    return p;
}

void* CSelSet::OnAddList(MSGP)
{
    // A false parameter asks for nothing and counts as success; a missing list or enumerator also
    // answers true.
    if (!MsgBool(MPPTR))
        return IM_RTN_TRUE;
    auto* list = GPObj<IDbObject>(hXPList);
    ObjRef<IDbEnumObj> e(list ? list->DbGetEnum() : nullptr);
    if (!e)
        return IM_RTN_TRUE;
    bool ok = true;
    while (IDbObject* o = e->DbEnumNext()) {
        // These appends skip the duplicate check, so an object already in the set gains another
        // entry.
        if (!Append(o)) {
            ok = false;
            break;
        }
    }
    return MRTNVAL(ok);
}
