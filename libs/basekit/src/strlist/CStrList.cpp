#include "strlist/CStrList.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "basekit/services/Services.h"
#include "basekit/system/ISystem.h"
#include "strings/SvcCall.h"

namespace {

constexpr uint32_t kFirstCapacity = 5200;
constexpr uint32_t kGrowStep = 512;
// A list never grows past this; an addition that would is refused.
constexpr uint64_t kMaxBytes = uint64_t{1} << 30;
constexpr uint32_t kEmptyListBytes = 2 * sizeof(char16_t);

size_t Length(const char16_t* s)
{
    return std::char_traits<char16_t>::length(s);
}

} // namespace

CStrList::CStrList()
{
    m_buffer = static_cast<char16_t*>(SysAlloc(kFirstCapacity));
    if (!m_buffer)
        return;
    std::memset(m_buffer, 0, kFirstCapacity);
    m_capacity = kFirstCapacity;
    m_used = sizeof(char16_t);
}

CStrList::~CStrList()
{
    if (m_buffer)
        SysFree(m_buffer);
}

void* CStrList::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_StrListIsStrList: return IM_RTN_TRUE;
    case MSG_StrListClear: return OnClear();
    case MSG_StrListCount: return MRTNVAL(m_count);
    case MSG_StrListClone: return OnClone();
    case MSG_StrListBuffer: return m_buffer;
    case MSG_StrListAt: return OnAt(MPPTR);
    case MSG_StrListIndexOf: return OnIndexOf(MPPTR);
    case MSG_StrListAdd: return OnAdd(MPPTR);
    case MSG_StrListAppendToLast: return OnAppendToLast(MPPTR);
    case MSG_StrListRemove: return OnRemove(MPPTR);
    case MSG_StrListNext: return OnNext(MPPTR);
    case MSG_StrListMatch: return OnMatch(MPPTR);
    case MSG_StrListInsert: return OnInsert(MPPTR);
    case MSG_StrListSwap: return OnSwap(MPPTR);
    case MSG_StrListMove: return OnMove(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// --- the buffer -----------------------------------------------------------------

// Makes room for `bytes` more in use, growing the buffer to the next
// multiple of the grow step. Every write into the buffer is covered by a
// reservation first, appending to the last string included.
bool CStrList::Reserve(uint64_t bytes)
{
    uint64_t used = uint64_t{m_used} + bytes;
    if (used > kMaxBytes)
        return false;
    uint64_t capacity = (used + kGrowStep - 1) / kGrowStep * kGrowStep;
    if (m_capacity < capacity) {
        auto* grown = static_cast<char16_t*>(SysRealloc(m_buffer, capacity));
        if (!grown)
            return false;
        m_buffer = grown;
        m_capacity = static_cast<uint32_t>(capacity);
    }
    m_used = static_cast<uint32_t>(used);
    return true;
}

uint32_t CStrList::VisibleCount() const
{
    return MsgU32(SvcCall(MSG_SvcCountStr, m_buffer));
}

char16_t* CStrList::StringAt(uint32_t index) const
{
    MSGS_SvcNthStr m{m_buffer, index};
    return static_cast<char16_t*>(SvcCall(MSG_SvcNthStr, &m));
}

bool CStrList::Add(const char16_t* s)
{
    if (!Reserve(2 * uint64_t{Length(s)} + 2))
        return false;
    MSGS_SvcListAdd m{m_buffer, s};
    SvcCall(MSG_SvcListAdd, &m);
    ++m_count;
    return true;
}

// Before a visible string the tail moves up to make the gap; past the
// visible end the string is appended.
bool CStrList::Insert(const char16_t* s, uint32_t index)
{
    if (!StringAt(index))
        return Add(s);
    size_t n = Length(s);
    if (!Reserve(2 * uint64_t{n} + 2))
        return false;
    char16_t* at = StringAt(index);   // the buffer may have moved
    size_t tail = MsgU32(SvcCall(MSG_SvcListSize, m_buffer)) - static_cast<size_t>(at - m_buffer);
    std::memmove(at + n + 1, at, tail * sizeof(char16_t));
    std::memcpy(at, s, (n + 1) * sizeof(char16_t));
    ++m_count;
    return true;
}

bool CStrList::Remove(uint32_t index)
{
    char16_t* at = StringAt(index);
    if (!at)
        return false;
    size_t n = Length(at);
    const char16_t* next = at + n + 1;
    size_t tail = MsgU32(SvcCall(MSG_SvcListSize, m_buffer)) - static_cast<size_t>(next - m_buffer);
    std::memmove(at, next, tail * sizeof(char16_t));
    --m_count;
    m_used -= static_cast<uint32_t>(2 * n + 2);
    return true;
}

// --- messages -----------------------------------------------------------------

void* CStrList::OnClear()
{
    m_used = sizeof(char16_t);
    m_count = 0;
    std::memset(m_buffer, 0, kEmptyListBytes);
    return IM_RTN_NOTHING;
}

void* CStrList::OnClone()
{
    auto* copy = new (std::nothrow) CStrList;
    if (!copy || !copy->IsUsable() || !copy->Reserve(m_used - copy->m_used)) {
        delete copy;
        return IM_RTN_NULL;
    }
    std::memcpy(copy->m_buffer, m_buffer, m_used);
    copy->m_count = m_count;
    return static_cast<IStrList*>(copy);
}

void* CStrList::OnAt(MSGP)
{
    return StringAt(MsgU32(MPPTR));
}

void* CStrList::OnIndexOf(MSGP)
{
    MPARMPTR(const char16_t*, s);
    if (!s)
        return IM_RTN_NULL;
    MSGS_SvcFindStr m{m_buffer, s};
    return SvcCall(MSG_SvcFindStr, &m);
}

void* CStrList::OnAdd(MSGP)
{
    MPARMPTR(const char16_t*, s);
    if (!Add(s ? s : u""))
        return IM_RTN_NULL;
    return MRTNVAL(VisibleCount());
}

// With no visible string the text becomes the first one, which takes a
// terminator more than lengthening a string does.
void* CStrList::OnAppendToLast(MSGP)
{
    MPARMPTR(const char16_t*, s);
    if (!s)
        s = u"";
    uint64_t n = Length(s);
    if (!Reserve(VisibleCount() == 0 ? 2 * n + 2 : 2 * n))
        return IM_RTN_NULL;
    MSGS_SvcListAppendLast m{m_buffer, s};
    return SvcCall(MSG_SvcListAppendLast, &m);
}

void* CStrList::OnRemove(MSGP)
{
    Remove(MsgU32(MPPTR));
    return IM_RTN_NOTHING;
}

void* CStrList::OnNext(MSGP)
{
    return SvcCall(MSG_SvcNextStr, MPPTR);
}

void* CStrList::OnMatch(MSGP)
{
    MPARMPTR(const MSGS_StrListMatch*, m);
    if (!m || !m->text)
        return IM_RTN_NULL;
    MSGS_SvcListFindText find{m_buffer, m->text, m->pairValues};
    return SvcCall(MSG_SvcListFindText, &find);
}

void* CStrList::OnInsert(MSGP)
{
    MPARMPTR(const MSGS_StrListInsert*, m);
    if (m)
        Insert(m->s ? m->s : u"", m->index);
    return IM_RTN_NOTHING;
}

// Both strings are taken out and put back at each other's place: the higher
// one out first, the lower place filled first. Each string is held whole
// while it is out, however long it is.
void* CStrList::OnSwap(MSGP)
{
    MPARMPTR(const MSGS_ArrayMove*, m);
    if (!m || !StringAt(m->from) || !StringAt(m->to))
        return IM_RTN_FALSE;
    uint32_t lo = std::min(m->from, m->to);
    uint32_t hi = std::max(m->from, m->to);
    if (lo == hi)
        return IM_RTN_TRUE;
    std::u16string low(StringAt(lo));
    std::u16string high(StringAt(hi));
    Remove(hi);
    Remove(lo);
    // Removing freed the room these take again: neither can fail.
    Insert(high.c_str(), lo);
    Insert(low.c_str(), hi);
    return IM_RTN_TRUE;
}

void* CStrList::OnMove(MSGP)
{
    MPARMPTR(const MSGS_ArrayMove*, m);
    if (!m || !StringAt(m->from))
        return IM_RTN_FALSE;
    std::u16string moved(StringAt(m->from));
    Remove(m->from);
    Insert(moved.c_str(), std::min(m->to, m_count));
    return IM_RTN_TRUE;
}

IStrList* MakeStrList()
{
    auto* list = new (std::nothrow) CStrList;
    if (list && !list->IsUsable()) {
        delete list;
        return nullptr;
    }
    return list;
}
