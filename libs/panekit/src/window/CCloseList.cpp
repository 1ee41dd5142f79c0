#include "window/CCloseList.h"

#include "basekit/arrays/IArray.h"
#include "panekit/controls/IControl.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/WinIds.h"

namespace {

constexpr uint32_t kEntryGrow = 64;

struct CloseEntry {
    uintptr_t key;
    IMObject* object;
};

} // namespace

CCloseList::CCloseList() : m_entries(MakeArray(sizeof(CloseEntry), kEntryGrow, alignof(CloseEntry))) {}

// The objects stay: a window closes itself, and what is left in the list
// when it ends belongs to nobody the list could tell.
CCloseList::~CCloseList()
{
    if (m_entries)
        m_entries->Release();
}

void* CCloseList::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_WinMgrCloseGroup: return OnCloseGroup(MPPTR);
    case MSG_WinMgrCloseGroupAdd: return OnAdd(MPPTR);
    case MSG_WinMgrCloseGroupRemove: return OnRemove(MPPTR);
    case MSG_WinMgrCloseGroupAddWin: return OnAddWin(MPPTR);
    case MSG_WinMgrCloseGroupRemoveWin: return OnRemoveWin(MPPTR);
    }
    return IM_RTN_IGNORED;
}

int64_t CCloseList::Find(uintptr_t key, IMObject* object)
{
    if (!m_entries)
        return -1;
    const uint32_t n = m_entries->ArrayCount();
    for (uint32_t i = 0; i < n; ++i) {
        const auto* e = static_cast<const CloseEntry*>(m_entries->ArrayAt(i));
        if (e->key == key && e->object == object)
            return i;
    }
    return -1;
}

bool CCloseList::Add(uintptr_t key, IMObject* object)
{
    if (!m_entries || !object || Find(key, object) >= 0)
        return false;
    const CloseEntry e{key, object};
    return m_entries->ArrayAppend(&e, 1) != nullptr;
}

bool CCloseList::Remove(uintptr_t key, IMObject* object)
{
    const int64_t at = Find(key, object);
    return at >= 0 && m_entries->ArrayDelete(1, uint32_t(at));
}

// The scan starts again from the first entry after each close: closing one
// window may add or remove entries of the list.
void* CCloseList::OnCloseGroup(MSGP)
{
    const auto key = reinterpret_cast<uintptr_t>(MPPTR);
    for (;;) {
        if (!m_entries)
            return IM_RTN_NOTHING;
        const uint32_t n = m_entries->ArrayCount();
        uint32_t i = 0;
        while (i < n && static_cast<const CloseEntry*>(m_entries->ArrayAt(i))->key != key)
            ++i;
        if (i == n)
            return IM_RTN_NOTHING;
        IMObject* o = static_cast<const CloseEntry*>(m_entries->ArrayAt(i))->object;
        // The entry goes first, so that whatever the close does to the list
        // meets no entry for an object that is on its way out; it goes even
        // when the window refuses to close.
        m_entries->ArrayDelete(1, i);
        if (MsgU32(o->Msg(MSG_DbOType, nullptr)) == DBOTYPE_WINDOW)
            o->Msg(MSG_WinClose, nullptr);
        else
            o->Release();
    }
}

void* CCloseList::OnAdd(MSGP)
{
    MPARMPTR(const MSGS_WinMgrCloseGroup*, m);
    if (m)
        Add(m->key, m->object);
    return IM_RTN_NOTHING;
}

void* CCloseList::OnRemove(MSGP)
{
    MPARMPTR(const MSGS_WinMgrCloseGroup*, m);
    return MRTNVAL(m && Remove(m->key, m->object));
}

void* CCloseList::OnAddWin(MSGP)
{
    MPARMPTR(const MSGS_WinMgrCloseGroup*, m);
    IMObject* win = m && m->object ? static_cast<IMObject*>(m->object->Msg(MSG_CtlWindow, nullptr)) : nullptr;
    if (!win)
        return IM_RTN_FALSE;
    Add(m->key, win);
    return IM_RTN_TRUE;
}

void* CCloseList::OnRemoveWin(MSGP)
{
    MPARMPTR(const MSGS_WinMgrCloseGroup*, m);
    IMObject* win = m && m->object ? static_cast<IMObject*>(m->object->Msg(MSG_CtlWindow, nullptr)) : nullptr;
    return MRTNVAL(win && Remove(m->key, win));
}
