/*
 * Keeps a list's names and values in two parallel stores and answers the name-protocol messages
 * that CNameStore routes here. A name lookup in the string list gives k, with 0 meaning absent.
 * The name is entry k − 1, and its value sits in slot k. Each add, remove or move changes both
 * stores and m_count together, and a new or cleared list starts with the empty placeholder string.
 */
#include "nametree/CNameList.h"

#include <new>

namespace {

constexpr uint32_t kValueSlots = 256;
constexpr uint32_t kValueGrow = 256;

} // namespace

// Either store may fail to be made. IsUsable then reports false, and MakeNameList deletes the
// list.
CNameList::CNameList() : m_names(MakeStrList()), m_values(MakeIndex(kValueSlots, kValueGrow))
{
    if (m_names)
        m_names->StrListAdd(u"");
}

CNameList::CNameList(IStrList* names, IIndex* values, uint32_t count)
    : CNameStore(count), m_names(names), m_values(values)
{
}

CNameList::~CNameList()
{
    if (m_names)
        m_names->Release();
    if (m_values)
        m_values->Release();
}

void* CNameList::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_NameMove: return OnMove(MPPTR);
    case MSG_NameValueIndex: return m_values;
    }
    return MSGFWDBASE(CNameStore, MSGID);
}

void* CNameList::OnAt(MSGP)
{
    return const_cast<char16_t*>(m_names->StrListAt(MsgU32(MPPTR)));
}

// The entry whose slot holds the value first; -1 when none. A slot past the
// last entry may still hold a pointer that a removal shifted down.
int32_t CNameList::EntryOfValue(void* value)
{
    uint32_t slot = m_values->IndexFind(value);
    // Slot 0 belongs to no entry, so a value found there also yields -1.
    if (slot == 0 || slot > m_count)
        return -1;
    return static_cast<int32_t>(slot - 1);
}

void* CNameList::RemoveAt(uint32_t entry)
{
    if (entry >= m_count)
        return IM_RTN_NULL;
    void* value = m_values->IndexGet(entry + 1);
    m_values->IndexRemove(entry + 1);
    m_names->StrListRemove(entry);
    --m_count;
    return value;
}

void* CNameList::OnCopy()
{
    IStrList* names = m_names->StrListClone();
    IIndex* values = m_values->IndexClone();
    // If either clone or the new list cannot be made, the clones made so far are released and null
    // is returned.
    auto* copy = (names && values) ? new (std::nothrow) CNameList(names, values, m_count) : nullptr;
    if (!copy) {
        if (names)
            names->Release();
        if (values)
            values->Release();
    }
    return static_cast<INameTree*>(copy);
}

void* CNameList::OnClear()
{
    m_names->StrListClear();
    // The placeholder is put back so that entry e still maps to string e and slot e + 1.
    m_names->StrListAdd(u"");
    m_values->IndexClear();
    m_count = 0;
    return IM_RTN_NOTHING;
}

void* CNameList::OnRemove(MSGP)
{
    MPARMPTR(const char16_t*, name);
    uint32_t k = name ? m_names->StrListIndexOf(name) : 0;
    return k ? RemoveAt(k - 1) : IM_RTN_NULL;
}

void* CNameList::OnRemoveAt(MSGP)
{
    return RemoveAt(MsgU32(MPPTR));
}

// An empty name is refused like a null one: in the string list it would end
// the list and take no place of its own.
void* CNameList::OnSet(MSGP)
{
    MPARMPTR(const MSGS_NameSet*, m);
    if (!m || !m->name || !m->name[0])
        return IM_RTN_INVALID;
    uint32_t k = m_names->StrListIndexOf(m->name);
    // A known name keeps its place, and the count stays the same. Only its value is swapped, and
    // the old value is returned.
    if (k) {
        void* old = m_values->IndexGet(k);
        m_values->IndexSet(k, m->value);
        return old;
    }
    // Both stores must take, or neither stays.
    k = m_names->StrListAdd(m->name);
    if (k == 0)
        return IM_RTN_INVALID;
    if (!m_values->IndexSet(k, m->value)) {
        // The name is undone by entry, k − 1, because k is the slot number.
        m_names->StrListRemove(k - 1);
        return IM_RTN_INVALID;
    }
    ++m_count;
    return IM_RTN_NULL;
}

void* CNameList::OnGet(MSGP)
{
    MPARMPTR(const char16_t*, name);
    uint32_t k = name ? m_names->StrListIndexOf(name) : 0;
    return k ? m_values->IndexGet(k) : IM_RTN_NULL;
}

void* CNameList::OnOfValue(MSGP)
{
    int32_t entry = EntryOfValue(MPPTR);
    return entry < 0 ? IM_RTN_NULL : const_cast<char16_t*>(m_names->StrListAt(static_cast<uint32_t>(entry)));
}

void* CNameList::OnValueAt(MSGP)
{
    uint32_t entry = MsgU32(MPPTR);
    return entry < m_count ? m_values->IndexGet(entry + 1) : IM_RTN_NULL;
}

void* CNameList::OnIndexOf(MSGP)
{
    MPARMPTR(const char16_t*, name);
    uint32_t k = name ? m_names->StrListIndexOf(name) : 0;
    // An absent name gives k = 0, and so -1.
    return MRTNVAL(static_cast<int32_t>(k) - 1);
}

void* CNameList::OnIndexOfValue(MSGP)
{
    return MRTNVAL(EntryOfValue(MPPTR));
}

void* CNameList::OnSetValueAt(MSGP)
{
    MPARMPTR(const MSGS_NameSetValueAt*, m);
    if (!m || m->index >= m_count)
        return IM_RTN_INVALID;
    void* old = m_values->IndexGet(m->index + 1);
    m_values->IndexSet(m->index + 1, m->value);
    return old;
}

void* CNameList::OnMove(MSGP)
{
    MPARMPTR(const MSGS_ArrayMove*, m);
    if (!m || m->from >= m_count)
        return IM_RTN_FALSE;
    // A target past the end is clamped to the last entry: with 3 entries, to = 10 becomes 2.
    // Values are moved by slot and names by entry.
    uint32_t to = m->to < m_count ? m->to : m_count - 1;
    m_values->IndexMove(m->from + 1, to + 1);
    m_names->StrListMove(m->from, to);
    return IM_RTN_TRUE;
}

INameTree* MakeNameList()
{
    auto* list = new (std::nothrow) CNameList;
    // Null when the allocation or either store failed.
    if (list && !list->IsUsable()) {
        delete list;
        return nullptr;
    }
    return list;
}
