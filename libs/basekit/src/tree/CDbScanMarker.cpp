/*
 * A tree object whose type answer to MSG_DbOType is DBOTYPE_SCANMARKER, with every other message
 * left to CDbObject.
 */
#include "basekit/tree/CDbScanMarker.h"

#include <new>

CDbScanMarker::CDbScanMarker(IMObject* parent, uint32_t id) : CDbObject(parent, id) {}

void* CDbScanMarker::Msg(MSGDISPATCH)
{
    if (MSGID == MSG_DbOType)
        return MRTNVAL(DBOTYPE_SCANMARKER);
    return MSGFWDBASE(CDbObject, MSGID);
}

IDbObject* DbMakeScanMarker()
{
    // Has no parent and id 0; nothrow new returns null when allocation fails.
    return new (std::nothrow) CDbScanMarker(nullptr, 0);
}
