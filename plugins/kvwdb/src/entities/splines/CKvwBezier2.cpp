/*
 * The Bézier curve object: duplication is a curve copy, other messages go to the flat-curve base,
 * and it flattens its nodes as a polyline until four exist, then as the cubic.
 */
#include "entities/splines/CKvwBezier2.h"

namespace {

const KvwSplineClass kBezier2Class{KVWREC_BEZIER2, 111, 219, 220, u"bezier2", true, 151, false};
constexpr uint32_t kCubicNodes = 4;

} // namespace

CKvwBezier2::CKvwBezier2(IMObject* doc, IMObject* owner) : CKvwCurve2(doc, owner, kBezier2Class) {}

IMObject* MakeKvwBezier2(IMObject* doc, IMObject* owner)
{
    return new CKvwBezier2(doc, owner);
}

void* CKvwBezier2::Msg(MSGDISPATCH)
{
    if (MSGID == MSG_EntDuplicate)
        return DuplicateCurve(this, MPPTR);
    return CKvwCurve2::Msg(MSGID, MPPTR);
}

IArray* CKvwBezier2::Flatten() const
{
    IArray* list = KvwSplineList(m_rec);
    // With fewer than four nodes a copy of the node list itself is the flattened curve; the
    // drawing releases it.
    if (list && list->ArrayCount() < kCubicNodes)
        return list->ArrayCopy();
    return KvwFlattenBezier(m_rec);
}
