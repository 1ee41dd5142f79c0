/*
 * The 2-D spline object: duplication is a curve copy, and other messages go to the flat-curve
 * base, which draws and measures whatever Flatten returns.
 */
#include "entities/splines/CKvwSpline2.h"

namespace {

const KvwSplineClass kSpline2Class{KVWREC_SPLINE2, 111, 117, 118, u"spline2", false, 151, false};

} // namespace

CKvwSpline2::CKvwSpline2(IMObject* doc, IMObject* owner) : CKvwCurve2(doc, owner, kSpline2Class) {}

IMObject* MakeKvwSpline2(IMObject* doc, IMObject* owner)
{
    return new CKvwSpline2(doc, owner);
}

void* CKvwSpline2::Msg(MSGDISPATCH)
{
    if (MSGID == MSG_EntDuplicate)
        return DuplicateCurve(this, MPPTR);
    return CKvwCurve2::Msg(MSGID, MPPTR);
}

IArray* CKvwSpline2::Flatten() const
{
    // A new list built from the record on each call; the drawing releases it.
    return KvwFlattenSpline(m_rec);
}
