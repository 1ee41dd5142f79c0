/*
 * Implements a circular doubly linked list whose head node, marked by m_head, acts as the ring's
 * sentinel. Every other node is an item that carries a payload, which DeleteAll frees with
 * std::free, and that may own a head-led sub-list of its own. An empty head and a new item both
 * point at themselves, and Next and Prior return null on reaching a head, so walks stop at the
 * ring's end. An item records as its parent the head it was inserted under, or else the parent of
 * the item it was inserted beside. A head inserted elsewhere hands over all its items at once.
 */
#include "basekit/lists/CLList.h"

#include <cstdlib>
#include <new>

CLList::CLList() : m_next(this), m_prior(this), m_head(0) {}

CLList::CLList(bool head) : m_next(this), m_prior(this), m_head(head ? 1 : 0) {}

CLList::~CLList()
{
    if (m_head) {
        // Every item goes, whatever its count: each release that brings an
        // item's count to zero unlinks it from this ring.
        while (m_next != this && !m_next->m_head)
            m_next->Release();
    } else if (m_next && m_next != this) {
        // A still-linked item leaves the ring here; one already removed has null links and skips
        // this step.
        m_prior->m_next = m_next;
        m_next->m_prior = m_prior;
        m_next = m_prior = nullptr;
        m_parent = nullptr;
    }
    if (m_subList) {
        ILList* sub = m_subList;
        m_subList = nullptr;
        sub->Release();
    }
}

void* CLList::Msg(uint32_t, void*)
{
    return nullptr;
}

void CLList::DeleteAll()
{
    // The loop relies on each item leaving the ring when its DeleteAll releases it, as the
    // destructor also relies on, so the loop sees a new first item each time.
    if (m_head) {
        while (m_next != this && !m_next->m_head)
            m_next->DeleteAll();
    }
    if (m_subList) {
        ILList* sub = m_subList;
        m_subList = nullptr;
        sub->DeleteAll();
    }
    // The payload is owned memory, not an object: no destructor runs on it.
    std::free(m_object);
    m_object = nullptr;
    Release();
}

ILList* CLList::Next()
{
    return (m_next && !m_next->m_head) ? m_next : nullptr;
}

ILList* CLList::Prior()
{
    return (m_prior && !m_prior->m_head) ? m_prior : nullptr;
}

ILList* CLList::Parent()
{
    return m_parent;
}

// An item inserted beside a head sits directly under that head; one inserted beside an item shares
// that item's parent.
ILList* CLList::ParentFor(CLList* ref)
{
    return ref->m_head ? ref : ref->m_parent;
}

// The item's old neighbours are not updated here, so it must be unlinked (new or removed) before
// it is inserted.
void CLList::LinkBetween(CLList* prior, CLList* next, ILList* parent)
{
    m_prior = prior;
    m_next = next;
    prior->m_next = this;
    next->m_prior = this;
    m_parent = parent;
}

// Moves every item of this head between prior and next in one step.
void CLList::Splice(CLList* prior, CLList* next, ILList* parent)
{
    if (m_next == this)
        return;
    // Example: a head holding A and B, spliced between P and N, leaves P, A, B, N linked in order
    // and the head empty.
    for (CLList* item = m_next; item != this; item = item->m_next)
        item->m_parent = parent;
    CLList* first = m_next;
    CLList* last = m_prior;
    prior->m_next = first;
    first->m_prior = prior;
    last->m_next = next;
    next->m_prior = last;
    m_next = m_prior = this;
}

void CLList::InsAfter(ILList* ref)
{
    if (!ref || ref == this)
        return;
    CLList* r = static_cast<CLList*>(ref);
    if (m_head)
        Splice(r, r->m_next, ParentFor(r));
    else
        LinkBetween(r, r->m_next, ParentFor(r));
}

void CLList::InsBefore(ILList* ref)
{
    if (!ref || ref == this)
        return;
    CLList* r = static_cast<CLList*>(ref);
    if (m_head)
        Splice(r->m_prior, r, ParentFor(r));
    else
        LinkBetween(r->m_prior, r, ParentFor(r));
}

bool CLList::Remove()
{
    if (m_head)
        return false;
    if (m_next && m_prior) {
        m_prior->m_next = m_next;
        m_next->m_prior = m_prior;
    }
    m_next = m_prior = nullptr;
    m_parent = nullptr;
    return true;
}

bool CLList::Append(ILList* item)
{
    if (!m_head || !item)
        return false;
    // Inserting before the head puts the item last in the ring; Push below inserts after the head,
    // which makes the item first.
    item->InsBefore(this);
    return true;
}

bool CLList::Push(ILList* item)
{
    if (!m_head || !item)
        return false;
    item->InsAfter(this);
    return true;
}

ILList* CLList::Pop()
{
    if (!m_head)
        return nullptr;
    ILList* first = Next();
    if (first)
        first->Remove();
    return first;
}

ILList* CLList::Pull()
{
    if (!m_head)
        return nullptr;
    ILList* last = Prior();
    if (last)
        last->Remove();
    return last;
}

ILList* CLList::MakeSL()
{
    if (!m_subList) {
        m_subList = new (std::nothrow) CLList(true);
        if (!m_subList)
            return nullptr;
    }
    // The sub-list head's parent is this item, so items added to the sub-list get the sub head as
    // their parent and reach this item in two steps.
    static_cast<CLList*>(m_subList)->m_parent = this;
    return m_subList;
}

ILList* CLList::GetSL()
{
    return m_subList;
}

void CLList::DelSL()
{
    if (m_subList) {
        ILList* sub = m_subList;
        m_subList = nullptr;
        sub->Release();
    }
}

bool CLList::AppendSL(ILList* item)
{
    ILList* sub = MakeSL();
    return sub && sub->Append(item);
}

bool CLList::PushSL(ILList* item)
{
    ILList* sub = MakeSL();
    return sub && sub->Push(item);
}

ILList* CLList::PopSL()
{
    return m_subList ? m_subList->Pop() : nullptr;
}

ILList* CLList::PullSL()
{
    return m_subList ? m_subList->Pull() : nullptr;
}

void CLList::SetObj(void* object)
{
    m_object = object;
}

void* CLList::GetObj()
{
    return m_object;
}

ILList* MakeLList()
{
    return new (std::nothrow) CLList(true);
}

ILList* MakeLLItem(void* object)
{
    CLList* item = new (std::nothrow) CLList();
    if (item)
        item->SetObj(object);
    return item;
}
