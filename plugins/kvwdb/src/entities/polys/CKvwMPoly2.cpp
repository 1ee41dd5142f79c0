/*
 * Makes the 2-D multi-polygon as a CKvwMultiPoly set up by kMPoly2Class. Only duplication is
 * answered here, with a copy of this class; every other message goes to the base.
 */
#include "entities/polys/CKvwMPoly2.h"

#include "entities/KvwEntityRecord.h"

namespace {

const KvwMultiPolyClass kMPoly2Class{KVWREC_MPOLY2, 145, u"multipoly2", true};

} // namespace

CKvwMPoly2::CKvwMPoly2(IMObject* doc, IMObject* owner) : CKvwMultiPoly(doc, owner, kMPoly2Class) {}

IMObject* MakeKvwMPoly2(IMObject* doc, IMObject* owner)
{
    return new CKvwMPoly2(doc, owner);
}

void* CKvwMPoly2::Msg(MSGDISPATCH)
{
    if (MSGID == MSG_EntDuplicate)
        return static_cast<IEntity*>(KvwNewDuplicate(this, MPPTR));
    return CKvwMultiPoly::Msg(MSGID, MPPTR);
}
