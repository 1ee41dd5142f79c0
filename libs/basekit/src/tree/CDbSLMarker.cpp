/*
 * A tree object whose type answer to MSG_DbOType is DBOTYPE_SLMARKER, with every other message
 * left to CDbObject.
 */
#include "basekit/tree/CDbSLMarker.h"

#include <new>

CDbSLMarker::CDbSLMarker(IMObject* parent, uint32_t id) : CDbObject(parent, id) {}

void* CDbSLMarker::Msg(MSGDISPATCH)
{
    if (MSGID == MSG_DbOType)
        return MRTNVAL(DBOTYPE_SLMARKER);
    return MSGFWDBASE(CDbObject, MSGID);
}

IDbObject* DbMakeSLMarker()
{
    // Has no parent and id 0; nothrow new returns null when allocation fails.
    return new (std::nothrow) CDbSLMarker(nullptr, 0);
}
