#include "entities/geom/CKvwLine2.h"

#include <cmath>

#include "entities/KvwEntityRecord.h"
#include "base/KvwText.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kListText = 102;
// Geometry records by kind: 1 a line.
constexpr uintptr_t kLineGeomKind = 1;
constexpr char16_t kDynEditRequest[] = u"$DELINE2";

// The two parts of the last split: a split answers a pointer to them, and
// the caller reads them at once (only the user-interface thread splits).
IEntity* s_splitPair[2] = {};

} // namespace

CKvwLine2::CKvwLine2(IMObject* doc, IMObject* owner) : CKvwGeomEntity(doc)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

IMObject* MakeKvwLine2(IMObject* doc, IMObject* owner)
{
    return new CKvwLine2(doc, owner);
}

void* CKvwLine2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntSnapPoints: return OnSnapPoints(MPPTR);
    case MSG_EntSetPoint2: return OnSetPoint(MPPTR);
    case MSG_EntSplitAt: return OnSplitAt(MPPTR);
    case MSG_EntPart: return OnPart(MPPTR);
    case MSG_EntGetGeom: return OnGetGeom(MPPTR);
    case MSG_EntDynEdit: return OnDynEdit(MPPTR);
    }
    return CKvwGeomEntity::Msg(MSGID, MPPTR);
}

void* CKvwLine2::OnListText(MSGP)
{
    return KvwListText(this, MPPTR, KvwText(kListText), u"pp", &m_geom.p1, &m_geom.p2);
}

void* CKvwLine2::OnDraw(MSGP)
{
    MSGS_GPLineXY2 line{m_geom.p1.x, m_geom.p1.y, m_geom.p2.x, m_geom.p2.y};
    return KvwDrawOne(this, MPPTR, MSG_GPLine2XY, &line);
}

void* CKvwLine2::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    TFormP2(m, &m_geom.p1);
    TFormP2(m, &m_geom.p2);
    return IM_RTN_NULL;
}

void* CKvwLine2::OnSnapPoints(MSGP)
{
    MPARMPTR(const MSGS_EntSnapPoints*, m);
    KvwSnapLineEnds(this, m, MSG_GridSnap2, &m_geom.p1, &m_geom.p2);
    return IM_RTN_NULL;
}

// Index 0 is the first end point, index 1 the second; whatever derives from
// the ends is told they changed.
void* CKvwLine2::OnSetPoint(MSGP)
{
    MPARMPTR(const MSGS_EntSetPoint2*, m);
    return m && KvwSetLineEnd(this, m->index, m->pt, &m_geom.p1, &m_geom.p2) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

// Through the metadata manager, which tells the copy what changed; without
// one the field is set here and the copy told the same.
void CKvwLine2::SetEnd(CKvwLine2* copy, const char16_t* key, GPOINT2D* field, GPOINT2D value)
{
    if (MDMObjSetData(copy, key, &value, MDT_PT2))
        return;
    *field = value;
    copy->Msg(MSG_EntDataChanged, field);
}

GPOINT2D CKvwLine2::PointAt(double t)
{
    GPOINT3D at{};
    GetInfoGLine2(&m_geom, EGI_PT_AT_T, &t, &at);
    return {at.x, at.y};
}

// Both ends count; a t that is not a number lies in no range and splits
// nothing.
void* CKvwLine2::OnSplitAt(MSGP)
{
    MPARMPTR(const double*, tp);
    if (!tp || !(*tp >= 0.0 && *tp <= 1.0))
        return IM_RTN_NULL;
    double t = *tp;
    GPOINT3D at{};
    if (!GetInfoGLine2(&m_geom, EGI_PT_AT_T, &t, &at))
        return IM_RTN_NULL;
    GPOINT2D cut{at.x, at.y};
    // Both halves or neither: the drawing must have ids for two copies.
    if (!KvwRoomForIds(Document(), 2))
        return IM_RTN_NULL;
    MSGS_EntDuplicate dup{0, nullptr};
    auto* first = static_cast<CKvwLine2*>(static_cast<IEntity*>(Msg(MSG_EntDuplicate, &dup)));
    auto* second = static_cast<CKvwLine2*>(static_cast<IEntity*>(Msg(MSG_EntDuplicate, &dup)));
    if (!first || !second)
        return IM_RTN_NULL;
    SetEnd(first, u"p2", &first->m_geom.p2, cut);
    SetEnd(second, u"p1", &second->m_geom.p1, cut);
    s_splitPair[0] = first;
    s_splitPair[1] = second;
    return s_splitPair;
}

// The part between t1 and t2, neither checked nor ordered: t2 below t1
// gives the part reversed.
void* CKvwLine2::OnPart(MSGP)
{
    MPARMPTR(const MSGS_EntPart*, m);
    if (!m)
        return IM_RTN_NULL;
    MSGS_EntDuplicate dup{0, nullptr};
    auto* copy = static_cast<IEntity*>(Msg(MSG_EntDuplicate, &dup));
    if (!copy)
        return IM_RTN_NULL;
    GPOINT2D from = PointAt(m->t1);
    GPOINT2D to = PointAt(m->t2);
    if (auto* line = static_cast<GLINE2D*>(copy->Msg(MSG_EntGetGeom, MsgParm(kLineGeomKind)))) {
        line->p1 = from;
        line->p2 = to;
    }
    return copy;
}

void* CKvwLine2::OnGetGeom(MSGP)
{
    return reinterpret_cast<uintptr_t>(MPPTR) == kLineGeomKind ? &m_geom : IM_RTN_NULL;
}

void* CKvwLine2::OnGetKeyPoint(MSGP)
{
    return KvwLineKeyPoint(MPPTR, {m_geom.p1.x, m_geom.p1.y, 0.0}, {m_geom.p2.x, m_geom.p2.y, 0.0});
}

// The dynamic editing command moves the end nearer the point.
void* CKvwLine2::OnDynEdit(MSGP)
{
    return KvwStartDynEdit(this, MPPTR, kDynEditRequest);
}

void* CKvwLine2::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"line2", {{u"p1", &m_geom.p1, MDT_PT2}, {u"p2", &m_geom.p2, MDT_PT2}});
}
