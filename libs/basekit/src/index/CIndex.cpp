#include "index/CIndex.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "basekit/core/GPTable.h"
#include "basekit/queue/IMsgQueue.h"
#include "basekit/system/ISystem.h"

namespace {

constexpr uint32_t kWatchGrow = 16;
constexpr uint64_t kMaxSlots = kIndexMaxSlots;

} // namespace

CIndex::CIndex(uint32_t slots, uint32_t grow)
    : m_grow(grow ? grow : 1), m_watchers(MakeArray(sizeof(Watch), kWatchGrow, alignof(Watch)))
{
    Resize(slots);
}

CIndex::~CIndex()
{
    if (m_table)
        SysFree(m_table);
    if (m_watchers)
        m_watchers->Release();
}

void* CIndex::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_IndexIsIndex: return IM_RTN_TRUE;
    case MSG_IndexTable: return m_table;
    case MSG_IndexGet: return OnGet(MPPTR);
    case MSG_IndexSet: return OnSet(MPPTR);
    case MSG_IndexFind: return OnFind(MPPTR);
    case MSG_IndexRemove: return OnRemove(MPPTR);
    case MSG_IndexClone: return OnClone();
    case MSG_IndexClear: return OnClear();
    case MSG_IndexAdd: return OnAdd(MPPTR);
    case MSG_IndexReplace: return OnReplace(MPPTR);
    case MSG_IndexSend: return OnSend(MPPTR);
    case MSG_IndexWatch: return OnWatch(MPPTR);
    case MSG_IndexUnwatch: return OnUnwatch(MPPTR);
    case MSG_IndexMove: return OnMove(MPPTR);
    case MSG_IndexSwap: return OnSwap(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// --- the table ------------------------------------------------------------------

// Sets the number of slots; new slots are empty. A table always keeps a
// block, even for no slots, so that it is never mistaken for a failed one.
bool CIndex::Resize(uint64_t slots)
{
    if (slots > kMaxSlots)
        return false;
    uint64_t bytes = std::max<uint64_t>(slots, 1) * sizeof(void*);
    auto* table = static_cast<void**>(m_table ? SysRealloc(m_table, bytes) : SysAlloc(bytes));
    if (!table)
        return false;
    if (slots > m_size)
        std::memset(table + m_size, 0, (slots - m_size) * sizeof(void*));
    m_table = table;
    m_size = static_cast<uint32_t>(slots);
    return true;
}

// Grows the table until it has the slot: to whole steps past the slot, and
// at least to twice its size, so that ids handed out one after another cost
// a constant amount of copying each rather than a copy of the whole table
// every step. Near the ceiling the table takes what is left up to it.
bool CIndex::Hold(uint32_t slot)
{
    if (slot < m_size)
        return true;
    if (slot >= kMaxSlots)
        return false;
    uint64_t steps = (uint64_t{m_grow} + slot + 1) / m_grow;
    uint64_t wanted = std::max(steps * m_grow, uint64_t{m_size} * 2);
    return Resize(std::min(wanted, kMaxSlots));
}

// Tells the watchers of the slots first..last whose mask has a bit of the
// change, each by one post to the main queue, so that they learn of it
// later and never inside the message that changed the slot.
void CIndex::Tell(uint32_t first, uint32_t last, uint32_t change)
{
    auto* queue = static_cast<IMsgQueue*>(pgp[hMsgQueue]);
    if (!queue)
        return;
    const auto* watches = static_cast<const Watch*>(m_watchers->ArrayData());
    uint32_t n = m_watchers->ArrayCount();
    for (uint32_t i = 0; i < n; ++i) {
        const Watch& w = watches[i];
        if (w.slot < first || w.slot > last || (w.mask & change) == 0)
            continue;
        MSGS_IndexChanged changed{w.slot, w.mask};
        queue->MQPost(w.watcher, MSG_IndexChanged, sizeof changed, &changed);
    }
}

int32_t CIndex::FindWatch(IMObject* watcher, uint32_t slot) const
{
    const auto* watches = static_cast<const Watch*>(m_watchers->ArrayData());
    uint32_t n = m_watchers->ArrayCount();
    for (uint32_t i = 0; i < n; ++i) {
        if (watches[i].watcher == watcher && watches[i].slot == slot)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// --- messages -----------------------------------------------------------------

void* CIndex::OnGet(MSGP)
{
    uint32_t slot = MsgU32(MPPTR);
    return slot < m_size ? m_table[slot] : IM_RTN_NULL;
}

void* CIndex::OnSet(MSGP)
{
    MPARMPTR(const MSGS_IndexSet*, m);
    if (!m || m->slot == kIndexNoSlot)
        return IM_RTN_FALSE;
    bool stored = Hold(m->slot);
    if (stored)
        m_table[m->slot] = m->ptr;
    Tell(m->slot, m->slot, INDEX_CHANGE_SET);
    return stored ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CIndex::OnFind(MSGP)
{
    for (uint32_t i = 0; i < m_size; ++i) {
        if (m_table[i] == MPPTR)
            return MRTNVAL(i);
    }
    return IM_RTN_NULL;
}

// The slots after it move down one place; the last keeps its pointer.
void* CIndex::OnRemove(MSGP)
{
    uint32_t slot = MsgU32(MPPTR);
    if (slot >= m_size)
        return IM_RTN_FALSE;
    std::memmove(m_table + slot, m_table + slot + 1, (m_size - slot - 1) * sizeof(void*));
    Tell(slot, slot, INDEX_CHANGE_REMOVE);
    return IM_RTN_TRUE;
}

void* CIndex::OnClone()
{
    auto* copy = new (std::nothrow) CIndex(m_size, m_grow);
    if (!copy || !copy->IsUsable() || !copy->m_watchers->ArrayAppendArray(m_watchers)) {
        delete copy;
        return IM_RTN_NULL;
    }
    std::memcpy(copy->m_table, m_table, uint64_t{m_size} * sizeof(void*));
    return static_cast<IIndex*>(copy);
}

void* CIndex::OnClear()
{
    uint32_t size = m_size;
    m_size = 0;   // every slot of the new table is made empty
    if (!Resize(m_grow))
        Resize(size);
    return IM_RTN_NOTHING;
}

// Only into an empty slot: a pointer already there stays and the add is
// refused.
void* CIndex::OnAdd(MSGP)
{
    MPARMPTR(const MSGS_IndexSet*, m);
    if (!m || m->slot == kIndexNoSlot || !Hold(m->slot) || m_table[m->slot])
        return IM_RTN_FALSE;
    m_table[m->slot] = m->ptr;
    return IM_RTN_TRUE;
}

// Only in an occupied slot: an empty or missing one is refused unchanged.
void* CIndex::OnReplace(MSGP)
{
    MPARMPTR(const MSGS_IndexSet*, m);
    if (!m)
        return IM_RTN_FALSE;
    if (m->slot == kIndexNoSlot)
        return IM_RTN_TRUE;
    if (m->slot >= m_size || !m_table[m->slot])
        return IM_RTN_FALSE;
    m_table[m->slot] = m->ptr;
    Tell(m->slot, m->slot, INDEX_CHANGE_REPLACE);
    return IM_RTN_TRUE;
}

void* CIndex::OnSend(MSGP)
{
    MPARMPTR(const MSGS_IndexSend*, m);
    if (!m || m->slot >= m_size || !m_table[m->slot])
        return IM_RTN_NULL;
    return static_cast<IMObject*>(m_table[m->slot])->Msg(m->msg, m->parm);
}

void* CIndex::OnWatch(MSGP)
{
    MPARMPTR(const MSGS_IndexWatch*, m);
    if (!m || FindWatch(m->watcher, m->slot) >= 0)
        return IM_RTN_FALSE;
    Watch w{m->watcher, m->slot, m->mask};
    return m_watchers->ArrayAppend(&w, 1) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CIndex::OnUnwatch(MSGP)
{
    MPARMPTR(const MSGS_IndexWatch*, m);
    int32_t at = m ? FindWatch(m->watcher, m->slot) : -1;
    if (at < 0)
        return IM_RTN_FALSE;
    return MRTNVAL(m_watchers->ArrayDelete(1, static_cast<uint32_t>(at)));
}

// The pointer at from goes to slot to; those between shift by one toward
// from.
void* CIndex::OnMove(MSGP)
{
    MPARMPTR(const MSGS_ArrayMove*, m);
    if (!m || m->from >= m_size || m->to >= m_size)
        return IM_RTN_FALSE;
    void* moved = m_table[m->from];
    if (m->from < m->to)
        std::memmove(m_table + m->from, m_table + m->from + 1, (m->to - m->from) * sizeof(void*));
    else
        std::memmove(m_table + m->to + 1, m_table + m->to, (m->from - m->to) * sizeof(void*));
    m_table[m->to] = moved;
    Tell(std::min(m->from, m->to), std::max(m->from, m->to), INDEX_CHANGE_SET);
    return IM_RTN_TRUE;
}

void* CIndex::OnSwap(MSGP)
{
    MPARMPTR(const MSGS_ArrayMove*, m);
    if (!m || m->from >= m_size || m->to >= m_size)
        return IM_RTN_FALSE;
    std::swap(m_table[m->from], m_table[m->to]);
    Tell(m->from, m->from, INDEX_CHANGE_SET);
    if (m->to != m->from)
        Tell(m->to, m->to, INDEX_CHANGE_SET);
    return IM_RTN_TRUE;
}

IIndex* MakeIndex(uint32_t slots, uint32_t grow)
{
    auto* index = new (std::nothrow) CIndex(slots, grow);
    if (index && !index->IsUsable()) {
        delete index;
        return nullptr;
    }
    return index;
}
