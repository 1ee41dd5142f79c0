/*
 * A registry of enumerations by name, kept in an owning name tree. The factory also publishes the
 * new registry in the global table slot. The destructor clears that slot only while it still
 * points at this registry, so a later registry that replaced it stays published.
 */
#include "dictionary/CEnumMgr.h"

#include <new>

#include "basekit/core/GPTable.h"
#include "basekit/nametree/INameTree.h"

IEnumMgr* MakeEnumMgr()
{
    INameTree* enums = MakeObjNameTree();
    if (!enums)
        return nullptr;
    auto* mgr = new (std::nothrow) CEnumMgr(enums);
    if (!mgr) {
        enums->Release();
        return nullptr;
    }
    pgp[hEnumMgr] = mgr;
    return mgr;
}

CEnumMgr::~CEnumMgr()
{
    if (pgp[hEnumMgr] == this)
        pgp[hEnumMgr] = nullptr;
    m_enums->Release();
}

void* CEnumMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EnumMgrAdd: return OnAdd(MPPTR);
    case MSG_EnumMgrFind: return OnFind(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// The registry takes the new enumeration's reference; the owning tree
// releases one it replaces under the same name.
void* CEnumMgr::OnAdd(MSGP)
{
    MPARMPTR(MSGS_EnumMgrAdd*, m);
    if (!m || !m->name)
        return IM_RTN_NULL;
    IEnum* e = MakeEnum(m->name, m->names, m->values);
    if (!e)
        return IM_RTN_NULL;
    // When the tree refuses the name, the new enumeration is released and the add answers null.
    if (m_enums->NameSet(m->name, e) == IM_RTN_INVALID) {
        e->Release();
        return IM_RTN_NULL;
    }
    return e;
}

void* CEnumMgr::OnFind(MSGP)
{
    MPARMPTR(const char16_t*, name);
    // A null name answers null without searching.
    return name ? m_enums->NameGet(name) : IM_RTN_NULL;
}
