/*
 * Routes each name-protocol message to its handler in the derived store and answers the count and
 * the name-tree query itself. MSG_ObjCopy and MSG_NameCopy both copy, and any other message
 * returns IM_RTN_IGNORED.
 */
#include "nametree/CNameStore.h"

void* CNameStore::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_ObjCopy:
    case MSG_NameCopy: return OnCopy();
    case MSG_NameIsNameTree: return IM_RTN_TRUE;
    case MSG_NameClear: return OnClear();
    case MSG_NameCount: return MRTNVAL(m_count);
    case MSG_NameRemove: return OnRemove(MPPTR);
    case MSG_NameRemoveAt: return OnRemoveAt(MPPTR);
    case MSG_NameSet: return OnSet(MPPTR);
    case MSG_NameGet: return OnGet(MPPTR);
    case MSG_NameOfValue: return OnOfValue(MPPTR);
    case MSG_NameValueAt: return OnValueAt(MPPTR);
    case MSG_NameAt: return OnAt(MPPTR);
    case MSG_NameIndexOf: return OnIndexOf(MPPTR);
    case MSG_NameIndexOfValue: return OnIndexOfValue(MPPTR);
    case MSG_NameSetValueAt: return OnSetValueAt(MPPTR);
    }
    return IM_RTN_IGNORED;
}
