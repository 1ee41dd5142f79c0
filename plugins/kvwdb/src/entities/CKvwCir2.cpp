/*
 * A flat circle entity with its own fill record and a cached box. Msg answers identity and fill
 * queries directly and sends the rest to handlers. Changes made by transform or by
 * MSG_EntDataChanged empty m_ext, so the next drawing measures the box again. Splitting makes a
 * new full-turn arc through the document and returns it with no second part. Records are three
 * doubles, read through KvwGetDoubles with the record version and written as doubles.
 */
#include "entities/CKvwCir2.h"

#include <iterator>

#include "base/KvwText.h"
#include "entities/KvwClosedShape.h"
#include "entities/KvwEntityRecord.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kObjectMenuKind = 104;
constexpr uint32_t kTypeNameText = 105;
constexpr uint32_t kListText = 106;
// Three doubles (centre x, y and radius): 3 × 8 = 24.
constexpr int32_t kBodySize = 24;
// Geometry records by kind: 2 a circle, 3 an arc.
constexpr uintptr_t kCircleGeomKind = 2;
constexpr uintptr_t kArcGeomKind = 3;
// Both angles of the split arc come from this turn: the start is t times it, and the sweep is one
// whole turn.
constexpr double kFullTurn = 6.283185307;
// Snap flags: bit 0 the defining points, bit 2 the lengths.
constexpr uint32_t kSnapPoints = 0x1;
constexpr uint32_t kSnapLengths = 0x4;

constexpr KvwShapeMsgs kShape{MSG_GPFillCircle2, MSG_GPFillCircle2, MSG_GPCircle2};

// The pair of the last split: a circle becomes one arc and no second part.
IEntity* s_splitPair[2] = {};

} // namespace

CKvwCir2::CKvwCir2(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr)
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
    case MSG_DbOType: return MRTNVAL(OBJKIND_CIRCLE2);
    case MSG_EntType: return MRTNVAL(KVWREC_CIRCLE2);
    case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
    case MSG_EntCanRcvDrop: return IM_RTN_TRUE;
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kTypeNameText));
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return m_ext.Answer();
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_EntHitTest: return OnHitTest(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntSnapPoints: return OnSnapPoints(MPPTR);
    case MSG_EntSplitAt: return OnSplitAt(MPPTR);
    case MSG_EntGetGeom: return OnGetGeom(MPPTR);
    case MSG_EntGetInfo: return OnGetInfo(MPPTR);
    case MSG_EntGetKeyPoint: return OnGetKeyPoint(MPPTR);
    case MSG_EntGetFillRec:
    // Both answers are the address of m_fill itself, so a caller holding it sees later changes
    // made through MSG_FStyleSetFillRec.
    case MSG_FStyleGetFillRec: return &m_fill;
    case MSG_FStyleSetFillRec: return OnSetFillRec(MPPTR);
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return MRTNVAL(kBodySize);
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

void* CKvwCir2::OnListText(MSGP)
{
    return KvwListText(this, MPPTR, KvwText(kListText), u"pd", &m_cir.center, m_cir.radius);
}

void* CKvwCir2::OnDraw(MSGP)
{
    return KvwDrawClosedShape(this, MPPTR, m_ext, kShape, &m_cir);
}

void* CKvwCir2::OnDataChanged(MSGP)
{
    m_ext.Clear();
    return CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
}

// A filled circle is hit anywhere inside it; an outline alone is left to
// the pick processor.
void* CKvwCir2::OnHitTest(MSGP)
{
    MPARMPTR(const MSGS_EntHitTest*, m);
    if (!m || !MsgBool(Msg(MSG_EntIsFilled, nullptr)))
        return CKvwEntity::Msg(MSG_EntHitTest, MPPTR);
    // Only x and y of the hit point count, and the boundary counts as inside: centre (0,0), radius
    // 2 and point (2,0) give distance 2 and a hit.
    GPOINT2D at{m->pt.x, m->pt.y};
    return Dist2Pts(&at, &m_cir.center) <= m_cir.radius ? static_cast<IMObject*>(this) : nullptr;
}

void* CKvwCir2::OnDuplicate(MSGP)
{
    CKvwCir2* copy = KvwNewDuplicate(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    copy->m_cir = m_cir;
    return static_cast<IEntity*>(copy);
}

// The radius follows the point above the centre: an uneven scale leaves a
// circle sized by its vertical radius.
void* CKvwCir2::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    GPOINT2D top{m_cir.center.x, m_cir.center.y + m_cir.radius};
    TFormP2(m, &m_cir.center);
    TFormP2(m, &top);
    m_cir.radius = Dist2Pts(&m_cir.center, &top);
    Msg(MSG_EntDataChanged, nullptr);
    m_ext.Clear();
    return IM_RTN_NULL;
}

void* CKvwCir2::OnSnapPoints(MSGP)
{
    MPARMPTR(const MSGS_EntSnapPoints*, m);
    if (m && m->collector) {
        if (m->flags & kSnapPoints)
            m->collector->Msg(MSG_GridSnap2, &m_cir.center);
        // Each bit is tested on its own: flags 0x5 offers the centre and then the radius as one
        // length, and a null collector is offered nothing.
        if (m->flags & kSnapLengths) {
            MSGS_GridSnapLength len{&m_cir.radius, 1};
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
    // The negated test rejects a NaN t as well as values below 0 or above 1; 0 and 1 are both
    // accepted.
    if (!tp || !(*tp >= 0.0 && *tp <= 1.0))
        return IM_RTN_NULL;
    double t = *tp;
    GPOINT3D at{};
    // The point at t serves only as a check: when the circle cannot answer it, no arc is made.
    if (!GetInfoGCir2(&m_cir, EGI_PT_AT_T, &t, &at))
        return IM_RTN_NULL;
    MSGS_DocMakeEnt make{OBJKIND_ARC2, nullptr};
    auto* arc = static_cast<IEntity*>(MsgTo(Document(), MSG_DocMakeEnt, &make));
    if (!arc)
        return IM_RTN_NULL;
    // For t = 0.25 the arc starts at 0.25 × 6.283185307 ≈ 1.5708 and sweeps a whole turn, so it
    // covers the same circle opened at that angle.
    GARC2D v{m_cir.center, m_cir.radius, t * kFullTurn, kFullTurn};
    // When the new arc gives no geometry record, each keyed set below receives nullptr as its
    // direct target.
    auto* rec = static_cast<GARC2D*>(arc->Msg(MSG_EntGetGeom, MsgParm(kArcGeomKind)));
    KvwSetByKey(arc, u"center", &v.center, MDT_PT2, rec ? &rec->center : nullptr, sizeof v.center);
    KvwSetByKey(arc, u"radius", &v.radius, MDT_LENGTH, rec ? &rec->radius : nullptr, sizeof v.radius);
    KvwSetByKey(arc, u"starting_angle", &v.start, MDT_ANGLE, rec ? &rec->start : nullptr, sizeof v.start);
    KvwSetByKey(arc, u"arc_width", &v.sweep, MDT_ANGLE2, rec ? &rec->sweep : nullptr, sizeof v.sweep);
    arc->Msg(MSG_EntDataChanged, nullptr);
    s_splitPair[0] = arc;
    // The second slot is cleared so that a pair left from an earlier split is not returned.
    s_splitPair[1] = nullptr;
    return s_splitPair;
}

void* CKvwCir2::OnGetGeom(MSGP)
{
    // Only kind 2 is answered; asking a circle for the arc kind 3 gives null.
    return reinterpret_cast<uintptr_t>(MPPTR) == kCircleGeomKind ? &m_cir : IM_RTN_NULL;
}

void* CKvwCir2::OnGetInfo(MSGP)
{
    MPARMPTR(MSGS_EntGetInfo*, m);
    if (m && GetInfoGCir2(&m_cir, static_cast<EGETINFO>(m->code), m->in, m->out))
        return IM_RTN_TRUE;
    return CKvwEntity::Msg(MSG_EntGetInfo, MPPTR);
}

// 0 the centre, then the quadrant points counter-clockwise from the right.
void* CKvwCir2::OnGetKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    if (!m)
        return IM_RTN_FALSE;
    const double cx = m_cir.center.x, cy = m_cir.center.y, r = m_cir.radius;
    // Example: centre (1,2) and radius 3 give index 1 (4,2), 2 (1,5), 3 (-2,2) and 4 (1,-1); any
    // index outside 0 to 4 answers false.
    const GPOINT3D keys[] = {{cx, cy, 0.0}, {cx + r, cy, 0.0}, {cx, cy + r, 0.0}, {cx - r, cy, 0.0}, {cx, cy - r, 0.0}};
    if (m->index < 0 || m->index >= static_cast<int32_t>(std::size(keys)))
        return IM_RTN_FALSE;
    return KvwAnswerKeyPoint(MPPTR, &keys[m->index]);
}

void* CKvwCir2::OnSetFillRec(MSGP)
{
    MPARMPTR(const MSGS_FStyleFillRec*, fill);
    // A null record leaves the current fill as it was, and the answer is null either way.
    if (fill)
        m_fill = *fill;
    return IM_RTN_NULL;
}

void* CKvwCir2::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Circle_2D",
        {{u"center", &m_cir.center, MDT_PT2}, {u"radius", &m_cir.radius, MDT_DOUBLE},
            {u"factory", &m_props[ENTPROP_FLAGS], MDT_FLAG, nullptr, reinterpret_cast<const void*>(uintptr_t{ENTFLAG_FACTORY})}});
}

void* CKvwCir2::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t version) {
        GCIR2D c{};
        KvwGetDoubles(in, version, {&c.center.x, &c.center.y, &c.radius});
        // The three values go into a local circle first and are kept only when every read
        // succeeded, so a short record leaves the circle unchanged.
        if (in.Ok())
            m_cir = c;
        return in.Ok();
    });
}

void* CKvwCir2::OnWriteRec(MSGP)
{
    return KvwWriteRecord(this, MPPTR, [this](CBlockWriter& out) {
        for (double v : {m_cir.center.x, m_cir.center.y, m_cir.radius})
            out.PutF64(v);
    });
}
