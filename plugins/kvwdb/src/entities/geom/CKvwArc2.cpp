#include "entities/geom/CKvwArc2.h"

#include <cmath>
#include <iterator>

#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kListText = 108;
// Geometry records by kind: 3 an arc.
constexpr uintptr_t kArcGeomKind = 3;

// The two parts of the last split, read by the caller at once.
IEntity* s_splitPair[2] = {};

// Key points: 0 the middle, 1 the start, 2 the end, as fractions of the sweep.
constexpr double kKeyFractions[] = {0.5, 0.0, 1.0};

} // namespace

CKvwArc2::CKvwArc2(IMObject* doc, IMObject* owner) : CKvwConic2(doc)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

IMObject* MakeKvwArc2(IMObject* doc, IMObject* owner)
{
    return new CKvwArc2(doc, owner);
}

void* CKvwArc2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntSplitAt: return OnSplitAt(MPPTR);
    case MSG_EntPart: return OnPart(MPPTR);
    case MSG_EntSetRadius:
    case MSG_EntSetSweep:
    case MSG_EntSetStart: return OnSetValue(MSGID, MPPTR);
    case MSG_EntSetPoint2: return OnSetCentre(MPPTR, true);
    case MSG_EntGetGeom: return OnGetGeom(MPPTR);
    }
    return CKvwConic2::Msg(MSGID, MPPTR);
}

void* CKvwArc2::OnListText(MSGP)
{
    return KvwListText(this, MPPTR, KvwText(kListText), u"pdba", &m_geom.center, m_geom.radius, m_geom.start, m_geom.sweep);
}

// The box is measured and tested before the set-up: an arc outside the
// area costs no colours.
void* CKvwArc2::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp || !m_ext.Admit(this, gp, MSG_GPArc2, &m_geom))
        return IM_RTN_NULL;
    SetupGeo(gp, FillSource::NoRecord);
    gp->Msg(MSG_GPArc2, &m_geom);
    return IM_RTN_NULL;
}

// The radius follows the point above the centre, the start angle the start
// point; a mirror reverses the direction, so the arc then starts at what
// was its end.
void* CKvwArc2::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    GPOINT2D top{m_geom.center.x, m_geom.center.y + m_geom.radius};
    GPOINT2D start{};
    PConv2(&m_geom.center, m_geom.start, m_geom.radius, &start);
    TFormP2(m, &m_geom.center);
    TFormP2(m, &top);
    TFormP2(m, &start);
    m_geom.radius = Dist2Pts(&m_geom.center, &top);
    m_geom.start = Ang2Pts(&m_geom.center, &start);
    if (AskMirrorTForm(m))
        m_geom.start = ANorm(m_geom.start - m_geom.sweep);
    Msg(MSG_EntDataChanged, nullptr);
    m_ext.Clear();
    return IM_RTN_NULL;
}

// Both ends count; a t that is not a number lies in no range.
void* CKvwArc2::OnSplitAt(MSGP)
{
    MPARMPTR(const double*, tp);
    if (!tp || !(*tp >= 0.0 && *tp <= 1.0))
        return IM_RTN_NULL;
    double a = m_geom.sweep * *tp;
    // Both halves or neither: the drawing must have ids for two copies.
    if (!KvwRoomForIds(Document(), 2))
        return IM_RTN_NULL;
    MSGS_EntDuplicate dup{0, nullptr};
    auto* first = static_cast<CKvwArc2*>(static_cast<IEntity*>(Msg(MSG_EntDuplicate, &dup)));
    auto* second = static_cast<CKvwArc2*>(static_cast<IEntity*>(Msg(MSG_EntDuplicate, &dup)));
    if (!first || !second)
        return IM_RTN_NULL;
    double start = ANorm(m_geom.start + a);
    double rest = m_geom.sweep - a;
    KvwSetByKey(first, u"arc_width", &a, MDT_ANGLE2, &first->m_geom.sweep, sizeof a);
    KvwSetByKey(second, u"starting_angle", &start, MDT_ANGLE, &second->m_geom.start, sizeof start);
    KvwSetByKey(second, u"arc_width", &rest, MDT_ANGLE2, &second->m_geom.sweep, sizeof rest);
    s_splitPair[0] = first;
    s_splitPair[1] = second;
    return s_splitPair;
}

// The part from t1 to t2 of the sweep, neither checked nor ordered; a t
// that is not a number gives no part, and no copy is left behind.
void* CKvwArc2::OnPart(MSGP)
{
    MPARMPTR(const MSGS_EntPart*, m);
    if (!m || std::isnan(m->t1) || std::isnan(m->t2))
        return IM_RTN_NULL;
    const double start = ANorm(m_geom.sweep * m->t1 + m_geom.start);
    const double sweep = (m->t2 - m->t1) * m_geom.sweep;
    MSGS_EntDuplicate dup{0, nullptr};
    auto* copy = static_cast<IEntity*>(Msg(MSG_EntDuplicate, &dup));
    if (!copy)
        return IM_RTN_NULL;
    if (auto* arc = static_cast<GARC2D*>(copy->Msg(MSG_EntGetGeom, MsgParm(kArcGeomKind)))) {
        arc->start = start;
        arc->sweep = sweep;
    }
    copy->Msg(MSG_EntDataChanged, nullptr);
    return copy;
}

// Index 0 sets the radius, the sweep or the start angle; the start setter
// answers 1 whatever the index. The box is measured again at the next
// drawing.
void* CKvwArc2::OnSetValue(uint32_t msg, void* parm)
{
    auto* m = static_cast<const MSGS_EntSetValue*>(parm);
    if (!m)
        return IM_RTN_FALSE;
    const bool own = m->index == 0;
    if (own) {
        double* field = msg == MSG_EntSetRadius ? &m_geom.radius : msg == MSG_EntSetSweep ? &m_geom.sweep : &m_geom.start;
        *field = m->d;
        Msg(MSG_EntDataChanged, field);
    }
    return own || msg == MSG_EntSetStart ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CKvwArc2::OnGetGeom(MSGP)
{
    return reinterpret_cast<uintptr_t>(MPPTR) == kArcGeomKind ? &m_geom : IM_RTN_NULL;
}

void* CKvwArc2::OnGetKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    if (!m || m->index < 0 || m->index >= static_cast<int32_t>(std::size(kKeyFractions)))
        return IM_RTN_FALSE;
    GPOINT2D at{};
    PConv2(&m_geom.center, m_geom.start + m_geom.sweep * kKeyFractions[m->index], m_geom.radius, &at);
    GPOINT3D pt{at.x, at.y, 0.0};
    return KvwAnswerKeyPoint(MPPTR, &pt);
}

void* CKvwArc2::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Arc_2D",
        {{u"center", &m_geom.center, MDT_PT2}, {u"radius", &m_geom.radius, MDT_LENGTH},
            {u"starting_angle", &m_geom.start, MDT_ANGLE}, {u"arc_width", &m_geom.sweep, MDT_ANGLE2}});
}
