#include "nametree/CNameTree.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "basekit/services/Services.h"
#include "strings/SvcCall.h"

namespace {

constexpr uint32_t kPoolGrow = 2048;
constexpr uint32_t kEntryGrow = 256;

// Names compare as everywhere in the system: through the services object,
// without regard to case.
int CompareNames(const char16_t* a, const char16_t* b)
{
    MSGS_SvcWCmpI m{a, b};
    return MsgI32(SvcCall(MSG_SvcWCmpI, &m));
}

// Makes room for `adding` more elements, growing by at least the contents
// so far: a tree filled one name at a time then reallocates a logarithmic
// number of times instead of once every grow step. The capacity stays a
// whole number of grow steps; without the memory for a doubling the
// array's own step still serves.
void RoomFor(IArray* array, uint32_t adding)
{
    uint32_t count = array->ArrayCount();
    if (static_cast<uint64_t>(count) + adding <= array->ArrayCapacity())
        return;
    uint32_t more = std::max(count, adding);
    if (more <= static_cast<uint32_t>(INT32_MAX))
        array->ArrayReserve(static_cast<int32_t>(more));
}

} // namespace

CNameTree::CNameTree(bool ownsValues)
    : m_pool(MakeArray(sizeof(char16_t), kPoolGrow, sizeof(char16_t))),
      m_entries(MakeArray(sizeof(Entry), kEntryGrow, alignof(Entry))),
      m_ownsValues(ownsValues ? 1 : 0)
{
}

CNameTree::~CNameTree()
{
    if (m_entries) {
        OnClear();
        m_entries->Release();
    }
    if (m_pool)
        m_pool->Release();
}

// --- storage ------------------------------------------------------------------

CNameTree::Entry* CNameTree::EntryAt(uint32_t index) const
{
    return index < m_count ? static_cast<Entry*>(m_entries->ArrayData()) + index : nullptr;
}

const char16_t* CNameTree::NameOf(const Entry* e) const
{
    return static_cast<const char16_t*>(m_pool->ArrayData()) + e->offset;
}

void CNameTree::ReleaseValue(void* value)
{
    if (m_ownsValues && value)
        static_cast<IMObject*>(value)->Release();
}

// The same name asked again, with the entries unchanged, has the same
// answer. Without the services object every comparison answers 0: nothing
// is kept then, so that its arrival takes effect at once.
uint32_t CNameTree::Search(const char16_t* name)
{
    const std::u16string_view asked(name);
    for (uint32_t i = 0; i < m_remembered; ++i) {
        if (m_recent[i].name == asked)
            return m_recent[i].where;
    }
    const uint32_t where = SearchEntries(name);
    if (!pgp || !pgp[hServices]) {
        ForgetSearch();
    } else {
        Remembered& slot = m_recent[m_nextRecent];
        slot.name.assign(asked);
        slot.where = where;
        m_nextRecent = (m_nextRecent + 1) % kRemembered;
        m_remembered = std::max(m_remembered, m_nextRecent == 0 ? kRemembered : m_nextRecent);
    }
    return where;
}

// Binary search over the sorted entries. The answer is the index of the
// entry with that name, or the index next to which it would be inserted,
// flagged kInsertBefore or kInsertAfter.
uint32_t CNameTree::SearchEntries(const char16_t* name) const
{
    if (m_count == 0)
        return 0 | kInsertBefore;
    const auto* entries = static_cast<const Entry*>(m_entries->ArrayData());
    const auto* pool = static_cast<const char16_t*>(m_pool->ArrayData());
    uint32_t lo = 0;
    uint32_t hi = m_count - 1;
    uint32_t mid = hi / 2;
    for (;;) {
        int order = CompareNames(pool + entries[mid].offset, name);
        if (order == 0)
            return mid;
        if (order < 0) {
            if (mid == hi)
                return mid | kInsertAfter;
            lo = (mid == hi - 1) ? mid + 1 : mid;
        } else {
            if (mid == lo)
                return mid | kInsertBefore;
            hi = mid;
        }
        mid = lo + (hi - lo) / 2;
    }
}

bool CNameTree::Insert(uint32_t where, const char16_t* name, void* value)
{
    ForgetSearch();
    uint32_t index = (where & kIndexMask) + ((where & kInsertAfter) ? 1 : 0);
    uint32_t length = static_cast<uint32_t>(std::char_traits<char16_t>::length(name));
    Entry e{value, m_pool->ArrayCount()};
    RoomFor(m_pool, length + 1);
    RoomFor(m_entries, 1);
    if (!m_pool->ArrayAppend(name, length + 1))
        return false;
    if (!m_entries->ArrayInsert(&e, 1, index)) {
        m_pool->ArraySetCount(e.offset);
        return false;
    }
    ++m_count;
    return true;
}

void* CNameTree::Replace(Entry* e, void* value)
{
    void* old = e->value;
    e->value = value;
    if (m_ownsValues) {
        ReleaseValue(old);
        return IM_RTN_NULL;
    }
    return old;
}

// Takes the entry out: its name leaves the pool and every name stored after
// it moves down by the length it had.
void* CNameTree::RemoveAt(uint32_t index)
{
    Entry* e = EntryAt(index);
    if (!e)
        return IM_RTN_NULL;
    ForgetSearch();
    void* value = e->value;
    uint32_t offset = e->offset;
    uint32_t units = static_cast<uint32_t>(std::char_traits<char16_t>::length(NameOf(e))) + 1;
    m_pool->ArrayDelete(units, offset);
    m_entries->ArrayDelete(1, index);
    --m_count;
    auto* entries = static_cast<Entry*>(m_entries->ArrayData());
    for (uint32_t i = 0; i < m_count; ++i) {
        if (entries[i].offset > offset)
            entries[i].offset -= units;
    }
    if (m_ownsValues) {
        ReleaseValue(value);
        return IM_RTN_NULL;
    }
    return value;
}

int32_t CNameTree::FirstIndexOfValue(void* value) const
{
    for (uint32_t i = 0; i < m_count; ++i) {
        if (EntryAt(i)->value == value)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// --- messages -----------------------------------------------------------------

void* CNameTree::OnCopy()
{
    auto* copy = new (std::nothrow) CNameTree(m_ownsValues != 0);
    if (!copy || !copy->IsUsable()) {
        delete copy;
        return IM_RTN_NULL;
    }
    // The same entries in the same order: the pool and the records copy as
    // they stand, owned values as copies of their own.
    uint32_t units = m_pool->ArrayCount();
    bool ok = (units == 0 || copy->m_pool->ArrayAppend(m_pool->ArrayData(), units)) &&
              (m_count == 0 || copy->m_entries->ArrayAppend(m_entries->ArrayData(), m_count));
    if (!ok) {
        copy->Release();
        return IM_RTN_NULL;
    }
    copy->m_count = m_count;
    if (m_ownsValues) {
        for (uint32_t i = 0; i < m_count; ++i) {
            Entry* e = copy->EntryAt(i);
            if (e->value)
                e->value = static_cast<IMObject*>(e->value)->ObjCopy();
        }
    }
    return static_cast<INameTree*>(copy);
}

void* CNameTree::OnClear()
{
    for (uint32_t i = 0; i < m_count; ++i)
        ReleaseValue(EntryAt(i)->value);
    m_entries->ArrayClear();
    m_pool->ArrayClear();
    m_count = 0;
    ForgetSearch();
    return IM_RTN_NOTHING;
}

void* CNameTree::OnRemove(MSGP)
{
    MPARMPTR(const char16_t*, name);
    if (!name)
        return IM_RTN_NULL;
    uint32_t where = Search(name);
    return Found(where) ? RemoveAt(where) : IM_RTN_NULL;
}

void* CNameTree::OnRemoveAt(MSGP)
{
    return RemoveAt(MsgU32(MPPTR));
}

void* CNameTree::OnSet(MSGP)
{
    MPARMPTR(const MSGS_NameSet*, m);
    if (!m || !m->name)
        return IM_RTN_INVALID;
    uint32_t where = Search(m->name);
    if (Found(where))
        return Replace(EntryAt(where), m->value);
    // A tree that cannot grow keeps what it has and says so.
    return Insert(where, m->name, m->value) ? IM_RTN_NULL : IM_RTN_INVALID;
}

void* CNameTree::OnGet(MSGP)
{
    MPARMPTR(const char16_t*, name);
    if (!name)
        return IM_RTN_NULL;
    uint32_t where = Search(name);
    return Found(where) ? EntryAt(where)->value : IM_RTN_NULL;
}

void* CNameTree::OnOfValue(MSGP)
{
    int32_t index = FirstIndexOfValue(MPPTR);
    return index < 0 ? IM_RTN_NULL : const_cast<char16_t*>(NameOf(EntryAt(static_cast<uint32_t>(index))));
}

void* CNameTree::OnValueAt(MSGP)
{
    Entry* e = EntryAt(MsgU32(MPPTR));
    return e ? e->value : IM_RTN_NULL;
}

void* CNameTree::OnAt(MSGP)
{
    Entry* e = EntryAt(MsgU32(MPPTR));
    return e ? const_cast<char16_t*>(NameOf(e)) : IM_RTN_NULL;
}

void* CNameTree::OnIndexOf(MSGP)
{
    MPARMPTR(const char16_t*, name);
    if (!name)
        return IM_RTN_INVALID;
    uint32_t where = Search(name);
    return Found(where) ? MRTNVAL(where) : IM_RTN_INVALID;
}

void* CNameTree::OnIndexOfValue(MSGP)
{
    return MRTNVAL(FirstIndexOfValue(MPPTR));
}

void* CNameTree::OnSetValueAt(MSGP)
{
    MPARMPTR(const MSGS_NameSetValueAt*, m);
    Entry* e = m ? EntryAt(m->index) : nullptr;
    return e ? Replace(e, m->value) : IM_RTN_INVALID;
}

// --- factories ------------------------------------------------------------------

namespace {

INameTree* MakeTree(bool ownsValues)
{
    auto* tree = new (std::nothrow) CNameTree(ownsValues);
    if (tree && !tree->IsUsable()) {
        delete tree;
        return nullptr;
    }
    return tree;
}

} // namespace

INameTree* MakeNameTree()
{
    return MakeTree(false);
}

INameTree* MakeObjNameTree()
{
    return MakeTree(true);
}
