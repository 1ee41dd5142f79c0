/*
 * Keeps named ids in an array of entries in the order they were added or loaded, with m_first
 * mapping each name to its first entry so lookups need no walk. Every change of the entries drops
 * the cached packed block, and a change that shifts positions rebuilds m_first, because it stores
 * positions. Packing writes the header, then each entry's id and zero-ended UTF-16 name; loading
 * reads that layout back and rebuilds m_first.
 */
#include "docsvc/CNamedObjIdx.h"

#include <cstring>
#include <new>

#include "basekit/arrays/IArray.h"
#include "basekit/index/IIndex.h"
#include "basekit/strings/IStr.h"
#include "basekit/tree/IDbObject.h"
#include "docsvc/MakeUsable.h"
#include "drawkit/docsvc/CBlockReader.h"
#include "drawkit/docsvc/CBlockWriter.h"

namespace {

// The array grows 4 entries at a time but starts with room for 64.
constexpr uint32_t kEntriesReserved = 64;
constexpr uint32_t kEntriesGrow = 4;
constexpr size_t kHeaderBytes = 12;
constexpr size_t kCountOffset = 8;
// The least a stored entry takes: its id and an empty name.
constexpr size_t kMinEntryBytes = 4 + 2;

} // namespace

INamedObjIdx* MakeNamedObjIdx(IMObject* owner, unsigned version)
{
    return MakeIfUsable<CNamedObjIdx>(owner, version);
}

bool NamedIdxLoadBlock(INamedObjIdx* index, const uint8_t* block, size_t size)
{
    // False for an index of another implementation, including null.
    auto* own = dynamic_cast<CNamedObjIdx*>(index);
    return own && own->LoadBlock(block, size);
}

CNamedObjIdx::CNamedObjIdx(IMObject* owner, unsigned version)
    : CPackedStore(kHeaderBytes, version), m_owner(owner),
      m_entries(MakeArray(sizeof(Entry), kEntriesGrow, alignof(Entry)))
{
    if (m_entries)
        m_entries->ArrayReserve(kEntriesReserved);
}

CNamedObjIdx::~CNamedObjIdx()
{
    if (m_entries) {
        ClearTable();
        m_entries->Release();
    }
}

void* CNamedObjIdx::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_NamedIdxLoad: return OnLoadMsg(static_cast<const uint8_t*>(MPPTR));
    case MSG_NamedIdxPack: return OnPack();
    case MSG_NamedIdxSave: return OnSaveMsg(static_cast<uint8_t*>(MPPTR));
    case MSG_NamedIdxAdd: return OnAdd(MPPTR);
    case MSG_NamedIdxFindObj: return OnFindObj(MPPTR);
    case MSG_NamedIdxFindId: return OnFindId(MPPTR);
    case MSG_NamedIdxRemoveId: return OnRemoveId(MPPTR);
    case MSG_DbOType: return MRTNVAL(kObjKindNamedObjIdx);
    }
    return IM_RTN_IGNORED;
}

// --- the table ---------------------------------------------------------------------

CNamedObjIdx::Entry* CNamedObjIdx::At(uint32_t i)
{
    return static_cast<Entry*>(m_entries->ArrayAt(i));
}

int64_t CNamedObjIdx::FindFirst(const char16_t* name) const
{
    if (!name)
        return -1;
    // The map's hash and equality fold ASCII case, so differently capitalised names find the same
    // entry.
    auto it = m_first.find(std::u16string_view(name));
    return it == m_first.end() ? -1 : int64_t{it->second};
}

void CNamedObjIdx::Rehash()
{
    // Positions shift after a removal or a load, so the map is rebuilt from the array rather than
    // patched.
    m_first.clear();
    uint32_t n = m_entries->ArrayCount();
    m_first.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        m_first.emplace(At(i)->name->StrText(), i);   // keeps the first of equal names
}

void CNamedObjIdx::ClearTable()
{
    uint32_t n = m_entries->ArrayCount();
    // The entries own their names, so each is released before the array forgets it.
    for (uint32_t i = 0; i < n; ++i)
        At(i)->name->Release();
    m_entries->ArrayClear();
    m_first.clear();
}

void* CNamedObjIdx::OnAdd(MSGP)
{
    MPARMPTR(MSGS_NamedIdxAdd*, m);
    if (!m)
        return IM_RTN_NULL;
    const char16_t* name = m->name ? m->name : u"";
    int64_t first = FindFirst(name);
    // A name whose first entry has id 0 counts as unknown and gets a second entry.
    if (first >= 0 && At(static_cast<uint32_t>(first))->id != 0) {
        // A known name keeps its entry and position and only its id is replaced; this branch
        // returns the id, while a new entry returns its position.
        At(static_cast<uint32_t>(first))->id = m->id;
        m_packed.Drop();
        return MRTNVAL(m->id);
    }
    Entry entry{MakeStr(name), m->id};
    if (!entry.name)
        return IM_RTN_NULL;
    uint32_t position = m_entries->ArrayCount();
    // The new string is released when the append fails, so a failed add leaves nothing behind.
    if (!m_entries->ArrayAppend(&entry, 1)) {
        entry.name->Release();
        return IM_RTN_NULL;
    }
    m_first.emplace(name, position);
    m_packed.Drop();
    return MRTNVAL(position);
}

void* CNamedObjIdx::OnFindId(MSGP)
{
    MPARMPTR(const char16_t*, name);
    int64_t first = FindFirst(name);
    return first < 0 ? IM_RTN_NULL : MRTNVAL(At(static_cast<uint32_t>(first))->id);
}

void* CNamedObjIdx::OnFindObj(MSGP)
{
    uint32_t id = MsgU32(OnFindId(MPPTR));
    // Id 0 counts as no object, so a name filed with id 0 finds nothing.
    if (id == 0 || !m_owner)
        return IM_RTN_NULL;
    return m_owner->Msg(MSG_IndexGet, MsgParm(id));
}

void* CNamedObjIdx::OnRemoveId(MSGP)
{
    uint32_t id = MsgU32(MPPTR);
    uint32_t n = m_entries->ArrayCount();
    uint32_t kept = 0;
    auto* entries = static_cast<Entry*>(m_entries->ArrayData());
    // Compacts in place, releasing the names of dropped entries: ids 5, 7, 5 with 5 removed leave
    // one entry, id 7, at position 0.
    for (uint32_t i = 0; i < n; ++i) {
        if (entries[i].id == id)
            entries[i].name->Release();
        else
            entries[kept++] = entries[i];
    }
    if (kept != n) {
        m_entries->ArraySetCount(kept);
        Rehash();
        m_packed.Drop();
    }
    return IM_RTN_NULL;
}

// --- packing -------------------------------------------------------------------------

void* CNamedObjIdx::OnPack()
{
    // An unchanged index reuses its packed block and only reports its size.
    if (m_packed.Has())
        return MRTNVAL(m_packed.Size());
    CBlockWriter out;
    uint32_t n = m_entries->ArrayCount();
    PutHeader(out, n);
    for (uint32_t i = 0; i < n; ++i) {
        Entry* e = At(i);
        // Makes room for the id and the text together before either is written.
        out.Room(4 + CBlockWriter::TextBytes(e->name));
        out.Put32(e->id);
        out.PutText(e->name);
    }
    if (!out.Ok())
        return IM_RTN_NULL;
    // The count word at byte 8 is set after the entries.
    out.Patch32(kCountOffset, n);
    return MRTNVAL(m_packed.Take(out));
}

// --- loading -------------------------------------------------------------------------

bool CNamedObjIdx::ReadTable(CBlockReader& in)
{
    if (!ReadEntries(in))
        return false;
    Rehash();
    return true;
}

bool CNamedObjIdx::ReadEntries(CBlockReader& in)
{
    in.Get32();   // size, checked by the caller
    in.Get16();   // version, not compared
    in.Get16();
    uint32_t count = in.Get32();
    // Each entry takes at least 6 bytes, so a count the bytes left cannot hold is refused before
    // any reservation: 1000 entries need 6000 bytes or more.
    if (uint64_t{count} * kMinEntryBytes > in.Left())
        return false;
    m_entries->ArrayReserve(static_cast<int32_t>(count));
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id = in.Get32();
        Entry entry{in.Text(), id};
        // A text that runs off the block without its 0 unit ends the load.
        if (!entry.name)
            return false;
        if (!m_entries->ArrayAppend(&entry, 1)) {
            entry.name->Release();
            return false;
        }
    }
    return in.Ok();
}
