/*
 * A tree node with a list type and a name: it answers those two and its object kind itself and
 * forwards every other message to CDbObject. DbMakeList makes one and gives it a sub-list, and the
 * destructor clears any global root-list slot still holding it.
 */
#include "basekit/tree/CDbList.h"

#include <new>

#include "basekit/core/GPTable.h"

namespace {

// The slots that may hold a root list; a list that goes clears its own.
constexpr GPSlot kRootListSlots[] = {hCtlList, hXPList, hCmdList, hDocList,
                                     hImageList, hIntFontList, hIntFaceList, hUIStyleList};

} // namespace

CDbList::CDbList(IMObject* parent, uint32_t id, uint32_t type, const char16_t* name)
    : IDbList(parent, id), m_listType(type), m_name(name)
{
}

CDbList::~CDbList()
{
    if (!pgp)
        return;
    // Clearing only the slots that point here leaves a slot held by a different list untouched.
    for (GPSlot slot : kRootListSlots)
        if (pgp[slot] == this)
            pgp[slot] = nullptr;
}

void* CDbList::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbListType: return MRTNVAL(m_listType);
    case MSG_DbListName: return const_cast<char16_t*>(m_name);
    case MSG_DbOType: return MRTNVAL(DBOTYPE_OBJECT);
    }
    return MSGFWDBASE(CDbObject, MSGID);
}

IDbList* DbMakeList(IMObject* parent, uint32_t type, const char16_t* name)
{
    // Without a parent, the list goes under the master list when the global table exists.
    if (!parent && pgp)
        parent = pgp[hDbMasterList];
    // The type doubles as the list's id.
    CDbList* list = new (std::nothrow) CDbList(parent, type, type, name);
    if (!list)
        return nullptr;
    list->DbNeedSL();
    return list;
}
