/*
 * Keeps a fixed-size table of pointers, allocated zeroed through the system allocator, whose
 * indexes are the reference numbers given out by the add message. Adding searches for an empty
 * slot from a cursor and wraps round; get reads a slot by number, and remove empties it. Slot 0 is
 * never given out or cleared, so reference 0 always reads as null.
 */
#include "attributes/CRefList.h"

#include <cstring>

#include "basekit/system/ISystem.h"

namespace {

constexpr uint32_t kMinSlots = 2;

} // namespace

IRefList* MakeRefList(uint32_t size)
{
    // Slot 0 is reserved, so at least one more slot is needed for any reference to be given out.
    if (size < kMinSlots)
        size = kMinSlots;
    auto** slots = static_cast<void**>(SysAlloc(sizeof(void*) * static_cast<size_t>(size)));
    if (!slots)
        return nullptr;
    std::memset(slots, 0, sizeof(void*) * static_cast<size_t>(size));
    return new CRefList(slots, size);
}

CRefList::CRefList(void** slots, uint32_t size) : m_slots(slots), m_size(size) {}

CRefList::~CRefList()
{
    SysFree(m_slots);
}

void* CRefList::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_RefListAdd: return OnAdd(MPPTR);
    case MSG_RefListGet: return OnGet(MPPTR);
    case MSG_RefListRemove: return OnRemove(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CRefList::OnAdd(MSGP)
{
    // A null pointer would look like a free slot again at once.
    if (!MPPTR)
        return IM_RTN_NULL;
    // From the cursor to the end, then from slot 1 up to the cursor.
    for (uint32_t n = 0, i = m_cursor; n < m_size - 1; ++n, ++i) {
        if (i >= m_size)
            i = 1;
        if (!m_slots[i]) {
            m_slots[i] = MPPTR;
            m_cursor = i + 1;
            return MRTNVAL(i);
        }
    }
    return IM_RTN_NULL;
}

void* CRefList::OnGet(MSGP)
{
    const uint32_t ref = MsgU32(MPPTR);
    return ref < m_size ? m_slots[ref] : IM_RTN_NULL;
}

void* CRefList::OnRemove(MSGP)
{
    const uint32_t ref = MsgU32(MPPTR);
    if (ref > 0 && ref < m_size)
        m_slots[ref] = nullptr;
    return IM_RTN_NOTHING;
}
