#include "entities/CKvwArc2.h"

#include <cmath>
#include <iterator>

#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kObjectMenuKind = 104;
constexpr uint32_t kTypeNameText = 107;
constexpr uint32_t kListText = 108;
constexpr int32_t kBodySize = 40;
// Geometry records by kind: 3 an arc.
constexpr uintptr_t kArcGeomKind = 3;

// The two parts of the last split, read by the caller at once.
IEntity* s_splitPair[2] = {};

// Key points: 0 the middle, 1 the start, 2 the end, as fractions of the sweep.
constexpr double kKeyFractions[] = {0.5, 0.0, 1.0};

} // namespace

CKvwArc2::CKvwArc2(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr)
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
    case MSG_DbOType: return MRTNVAL(OBJKIND_ARC2);
    case MSG_EntType: return MRTNVAL(KVWREC_ARC2);
    case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kTypeNameText));
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return m_ext.Answer();
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntSplitAt: return OnSplitAt(MPPTR);
    case MSG_EntPart: return OnPart(MPPTR);
    case MSG_EntSetRadius:
    case MSG_EntSetSweep:
    case MSG_EntSetStart: return OnSetValue(MSGID, MPPTR);
    case MSG_EntSetPoint2: return OnSetPoint(MPPTR);
    case MSG_EntGetGeom: return OnGetGeom(MPPTR);
    case MSG_EntGetInfo: return OnGetInfo(MPPTR);
    case MSG_EntGetKeyPoint: return OnGetKeyPoint(MPPTR);
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return MRTNVAL(kBodySize);
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

void* CKvwArc2::OnListText(MSGP)
{
    return KvwListText(this, MPPTR, KvwText(kListText), u"pdba", &m_arc.center, m_arc.radius, m_arc.start, m_arc.sweep);
}

// The box is measured and tested before the set-up: an arc outside the
// area costs no colours.
void* CKvwArc2::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp || !m_ext.Admit(this, gp, MSG_GPArc2, &m_arc))
        return IM_RTN_NULL;
    SetupGeo(gp, FillSource::NoRecord);
    gp->Msg(MSG_GPArc2, &m_arc);
    return IM_RTN_NULL;
}

void* CKvwArc2::OnDataChanged(MSGP)
{
    m_ext.Clear();
    return CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
}

void* CKvwArc2::OnDuplicate(MSGP)
{
    CKvwArc2* copy = KvwNewDuplicate(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    copy->m_arc = m_arc;
    return static_cast<IEntity*>(copy);
}

// The radius follows the point above the centre, the start angle the start
// point; a mirror reverses the direction, so the arc then starts at what
// was its end.
void* CKvwArc2::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    GPOINT2D top{m_arc.center.x, m_arc.center.y + m_arc.radius};
    GPOINT2D start{};
    PConv2(&m_arc.center, m_arc.start, m_arc.radius, &start);
    TFormP2(m, &m_arc.center);
    TFormP2(m, &top);
    TFormP2(m, &start);
    m_arc.radius = Dist2Pts(&m_arc.center, &top);
    m_arc.start = Ang2Pts(&m_arc.center, &start);
    if (AskMirrorTForm(m))
        m_arc.start = ANorm(m_arc.start - m_arc.sweep);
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
    double a = m_arc.sweep * *tp;
    // Both halves or neither: the drawing must have ids for two copies.
    if (!KvwRoomForIds(Document(), 2))
        return IM_RTN_NULL;
    MSGS_EntDuplicate dup{0, nullptr};
    auto* first = static_cast<CKvwArc2*>(static_cast<IEntity*>(OnDuplicate(&dup)));
    auto* second = static_cast<CKvwArc2*>(static_cast<IEntity*>(OnDuplicate(&dup)));
    if (!first || !second)
        return IM_RTN_NULL;
    double start = ANorm(m_arc.start + a);
    double rest = m_arc.sweep - a;
    KvwSetByKey(first, u"arc_width", &a, MDT_ANGLE2, &first->m_arc.sweep, sizeof a);
    KvwSetByKey(second, u"starting_angle", &start, MDT_ANGLE, &second->m_arc.start, sizeof start);
    KvwSetByKey(second, u"arc_width", &rest, MDT_ANGLE2, &second->m_arc.sweep, sizeof rest);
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
    const double start = ANorm(m_arc.sweep * m->t1 + m_arc.start);
    const double sweep = (m->t2 - m->t1) * m_arc.sweep;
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
        double* field = msg == MSG_EntSetRadius ? &m_arc.radius : msg == MSG_EntSetSweep ? &m_arc.sweep : &m_arc.start;
        *field = m->d;
        Msg(MSG_EntDataChanged, field);
    }
    return own || msg == MSG_EntSetStart ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CKvwArc2::OnSetPoint(MSGP)
{
    MPARMPTR(const MSGS_EntSetPoint2*, m);
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    m_arc.center = m->pt;
    Msg(MSG_EntDataChanged, &m_arc.center);
    return IM_RTN_TRUE;
}

void* CKvwArc2::OnGetGeom(MSGP)
{
    return reinterpret_cast<uintptr_t>(MPPTR) == kArcGeomKind ? &m_arc : IM_RTN_NULL;
}

void* CKvwArc2::OnGetInfo(MSGP)
{
    MPARMPTR(MSGS_EntGetInfo*, m);
    if (m && GetInfoGArc2(&m_arc, static_cast<EGETINFO>(m->code), m->in, m->out))
        return IM_RTN_TRUE;
    return CKvwEntity::Msg(MSG_EntGetInfo, MPPTR);
}

void* CKvwArc2::OnGetKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    if (!m || m->index < 0 || m->index >= static_cast<int32_t>(std::size(kKeyFractions)))
        return IM_RTN_FALSE;
    GPOINT2D at{};
    PConv2(&m_arc.center, m_arc.start + m_arc.sweep * kKeyFractions[m->index], m_arc.radius, &at);
    GPOINT3D pt{at.x, at.y, 0.0};
    return KvwAnswerKeyPoint(MPPTR, &pt);
}

void* CKvwArc2::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Arc_2D",
        {{u"center", &m_arc.center, MDT_PT2}, {u"radius", &m_arc.radius, MDT_LENGTH},
            {u"starting_angle", &m_arc.start, MDT_ANGLE}, {u"arc_width", &m_arc.sweep, MDT_ANGLE2}});
}

void* CKvwArc2::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t version) {
        GARC2D a{};
        KvwGetDoubles(in, version, {&a.center.x, &a.center.y, &a.radius, &a.start, &a.sweep});
        if (in.Ok())
            m_arc = a;
        return in.Ok();
    });
}

void* CKvwArc2::OnWriteRec(MSGP)
{
    return KvwWriteRecord(this, MPPTR, [this](CBlockWriter& out) {
        for (double v : {m_arc.center.x, m_arc.center.y, m_arc.radius, m_arc.start, m_arc.sweep})
            out.PutF64(v);
    });
}
