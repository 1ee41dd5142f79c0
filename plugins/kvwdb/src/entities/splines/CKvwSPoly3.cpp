/*
 * The 3-D spline polygon object: duplication is a curve copy, everything else goes to the
 * spline-polygon base over points in space.
 */
#include "entities/splines/CKvwSPoly3.h"

namespace {

const KvwSplineClass kSPoly3Class{KVWREC_SPOLY3, 104, 143, 120, u"spoly3", false, 151, false};

} // namespace

CKvwSPoly3::CKvwSPoly3(IMObject* doc, IMObject* owner) : CKvwSplinePolygon<GPOINT3D>(doc, owner, kSPoly3Class) {}

void* CKvwSPoly3::Msg(MSGDISPATCH)
{
    if (MSGID == MSG_EntDuplicate)
        return DuplicateCurve(this, MPPTR);
    return CKvwSplinePolygon<GPOINT3D>::Msg(MSGID, MPPTR);
}
