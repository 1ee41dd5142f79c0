/*
 * Makes the 3-D multi-polygon: the shared base draws, lists and stores it from the row below, and
 * only duplication is answered here.
 */
#include "entities/polys/CKvwMPoly3.h"

#include "entities/KvwEntityRecord.h"

namespace {

// Flat is false, so a box wholly outside is not thrown away and the box outlives a transform.
const KvwMultiPolyClass kMPoly3Class{KVWREC_MPOLY3, 147, u"multipoly3", false};

} // namespace

CKvwMPoly3::CKvwMPoly3(IMObject* doc, IMObject* owner) : CKvwMultiPoly(doc, owner, kMPoly3Class) {}

IMObject* MakeKvwMPoly3(IMObject* doc, IMObject* owner)
{
    return new CKvwMPoly3(doc, owner);
}

void* CKvwMPoly3::Msg(MSGDISPATCH)
{
    if (MSGID == MSG_EntDuplicate)
        return static_cast<IEntity*>(KvwNewDuplicate(this, MPPTR));
    return CKvwMultiPoly::Msg(MSGID, MPPTR);
}
