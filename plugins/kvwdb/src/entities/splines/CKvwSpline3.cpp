/*
 * The 3-D spline object answers duplication and the first draw message itself, keeps a kind or
 * resolution set through metadata within its stored byte, and then still passes that change notice
 * to the base.
 */
#include "entities/splines/CKvwSpline3.h"

namespace {

const KvwSplineClass kSpline3Class{KVWREC_SPLINE3, 104, 141, 142, u"spline3", false, 151, false};

} // namespace

CKvwSpline3::CKvwSpline3(IMObject* doc, IMObject* owner) : CKvwSplineEntity<GPOINT3D>(doc, owner, kSpline3Class) {}

void* CKvwSpline3::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntDuplicate: return DuplicateCurve(this, MPPTR);
    // Only MSG_EntDraw is taken here; the other draw messages go to the base.
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntDataChanged:
        // A kind or resolution set through the metadata manager is kept
        // within its stored byte.
        KvwSplineClamp(m_rec);
        break;
    }
    return CKvwSplineEntity<GPOINT3D>::Msg(MSGID, MPPTR);
}

void* CKvwSpline3::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    SetupGeo(gp, FillSource::NoRecord);
    // No box is kept, so every drawing flattens the record again, with no test against the view
    // first.
    ObjRef<IArray> flat(KvwFlattenSpline(m_rec));
    if (!flat)
        return IM_RTN_NULL;
    MSGS_GPPointList3 list{flat->ArrayCount(), static_cast<GPOINT3D*>(flat->ArrayData())};
    gp->Msg(MSG_GPPolyline3, &list);
    return IM_RTN_NULL;
}
