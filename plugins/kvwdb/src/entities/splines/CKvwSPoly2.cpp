/*
 * The 2-D spline polygon object: duplication is a curve copy, and every other message goes to the
 * spline-polygon base over flat points.
 */
#include "entities/splines/CKvwSPoly2.h"

namespace {

const KvwSplineClass kSPoly2Class{KVWREC_SPOLY2, 111, 119, 120, u"spoly2", false, 152, true};

} // namespace

CKvwSPoly2::CKvwSPoly2(IMObject* doc, IMObject* owner) : CKvwSplinePolygon<GPOINT2D>(doc, owner, kSPoly2Class) {}

IMObject* MakeKvwSPoly2(IMObject* doc, IMObject* owner)
{
    return new CKvwSPoly2(doc, owner);
}

void* CKvwSPoly2::Msg(MSGDISPATCH)
{
    if (MSGID == MSG_EntDuplicate)
        return DuplicateCurve(this, MPPTR);
    return CKvwSplinePolygon<GPOINT2D>::Msg(MSGID, MPPTR);
}
