#include "entities/geom/CKvwCir2.h"

#include <iterator>

#include "base/KvwText.h"
#include "entities/polys/KvwClosedShape.h"
#include "entities/KvwEntityRecord.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kListText = 106;
// Geometry records by kind: 2 a circle, 3 an arc.
constexpr uintptr_t kCircleGeomKind = 2;
constexpr uintptr_t kArcGeomKind = 3;
constexpr double kFullTurn = 6.283185307;
// Snap flags: bit 0 the defining points, bit 2 the lengths.
constexpr uint32_t kSnapPoints = 0x1;
constexpr uint32_t kSnapLengths = 0x4;

constexpr KvwShapeMsgs kShape{MSG_GPFillCircle2, MSG_GPFillCircle2, MSG_GPCircle2};

// The pair of the last split: a circle becomes one arc and no second part.
IEntity* s_splitPair[2] = {};

} // namespace

CKvwCir2::CKvwCir2(IMObject* doc, IMObject* owner) : CKvwConic2(doc)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
    // The fill record is the class's own: the base could not fill it while
    // it was being made.
    Msg(MSG_EntSetProps, nullptr);
}

IMObject* MakeKvwCir2(IMObject* doc, IMObject* owner)
{
    return new CKvwCir2(doc, owner);
}

void* CKvwCir2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntHitTest: return OnHitTest(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntSnapPoints: return OnSnapPoints(MPPTR);
    case MSG_EntSplitAt: return OnSplitAt(MPPTR);
    case MSG_EntGetGeom: return OnGetGeom(MPPTR);
    }
    return CKvwConic2::Msg(MSGID, MPPTR);
}

void* CKvwCir2::OnListText(MSGP)
{
    return KvwListText(this, MPPTR, KvwText(kListText), u"pd", &m_geom.center, m_geom.radius);
}

void* CKvwCir2::OnDraw(MSGP)
{
    return KvwDrawClosedShape(this, MPPTR, m_ext, kShape, &m_geom);
}

// A filled circle is hit anywhere inside it; an outline alone is left to
// the pick processor.
void* CKvwCir2::OnHitTest(MSGP)
{
    MPARMPTR(const MSGS_EntHitTest*, m);
    if (!m || !MsgBool(Msg(MSG_EntIsFilled, nullptr)))
        return CKvwEntity::Msg(MSG_EntHitTest, MPPTR);
    GPOINT2D at{m->pt.x, m->pt.y};
    return Dist2Pts(&at, &m_geom.center) <= m_geom.radius ? static_cast<IMObject*>(this) : nullptr;
}

// The radius follows the point above the centre: an uneven scale leaves a
// circle sized by its vertical radius.
void* CKvwCir2::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    GPOINT2D top{m_geom.center.x, m_geom.center.y + m_geom.radius};
    TFormP2(m, &m_geom.center);
    TFormP2(m, &top);
    m_geom.radius = Dist2Pts(&m_geom.center, &top);
    Msg(MSG_EntDataChanged, nullptr);
    m_ext.Clear();
    return IM_RTN_NULL;
}

void* CKvwCir2::OnSnapPoints(MSGP)
{
    MPARMPTR(const MSGS_EntSnapPoints*, m);
    if (m && m->collector) {
        if (m->flags & kSnapPoints)
            m->collector->Msg(MSG_GridSnap2, &m_geom.center);
        if (m->flags & kSnapLengths) {
            MSGS_GridSnapLength len{&m_geom.radius, 1};
            m->collector->Msg(MSG_GridSnapLength, &len);
        }
    }
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

// The circle opened at t becomes one full arc starting there; the circle
// itself stays, for the caller to replace.
void* CKvwCir2::OnSplitAt(MSGP)
{
    MPARMPTR(const double*, tp);
    if (!tp || !(*tp >= 0.0 && *tp <= 1.0))
        return IM_RTN_NULL;
    double t = *tp;
    GPOINT3D at{};
    if (!GetInfoGCir2(&m_geom, EGI_PT_AT_T, &t, &at))
        return IM_RTN_NULL;
    MSGS_DocMakeEnt make{OBJKIND_ARC2, nullptr};
    auto* arc = static_cast<IEntity*>(MsgTo(Document(), MSG_DocMakeEnt, &make));
    if (!arc)
        return IM_RTN_NULL;
    GARC2D v{m_geom.center, m_geom.radius, t * kFullTurn, kFullTurn};
    auto* rec = static_cast<GARC2D*>(arc->Msg(MSG_EntGetGeom, MsgParm(kArcGeomKind)));
    KvwSetByKey(arc, u"center", &v.center, MDT_PT2, rec ? &rec->center : nullptr, sizeof v.center);
    KvwSetByKey(arc, u"radius", &v.radius, MDT_LENGTH, rec ? &rec->radius : nullptr, sizeof v.radius);
    KvwSetByKey(arc, u"starting_angle", &v.start, MDT_ANGLE, rec ? &rec->start : nullptr, sizeof v.start);
    KvwSetByKey(arc, u"arc_width", &v.sweep, MDT_ANGLE2, rec ? &rec->sweep : nullptr, sizeof v.sweep);
    arc->Msg(MSG_EntDataChanged, nullptr);
    s_splitPair[0] = arc;
    s_splitPair[1] = nullptr;
    return s_splitPair;
}

void* CKvwCir2::OnGetGeom(MSGP)
{
    return reinterpret_cast<uintptr_t>(MPPTR) == kCircleGeomKind ? &m_geom : IM_RTN_NULL;
}

// 0 the centre, then the quadrant points counter-clockwise from the right.
void* CKvwCir2::OnGetKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    if (!m)
        return IM_RTN_FALSE;
    const double cx = m_geom.center.x, cy = m_geom.center.y, r = m_geom.radius;
    const GPOINT3D keys[] = {{cx, cy, 0.0}, {cx + r, cy, 0.0}, {cx, cy + r, 0.0}, {cx - r, cy, 0.0}, {cx, cy - r, 0.0}};
    if (m->index < 0 || m->index >= static_cast<int32_t>(std::size(keys)))
        return IM_RTN_FALSE;
    return KvwAnswerKeyPoint(MPPTR, &keys[m->index]);
}

void* CKvwCir2::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Circle_2D",
        {{u"center", &m_geom.center, MDT_PT2}, {u"radius", &m_geom.radius, MDT_DOUBLE},
            {u"factory", &m_props[ENTPROP_FLAGS], MDT_FLAG, nullptr, reinterpret_cast<const void*>(uintptr_t{ENTFLAG_FACTORY})}});
}
