/*
 * A flat elliptic arc entity holding centre, radius, ratio, rotation, start angle and sweep in one
 * record, with a cached box. Msg answers identity queries directly, sends drawing, setting,
 * transforming, key points and storage to handlers, and passes the rest to CKvwEntity.
 * MSG_EntDataChanged and MSG_EntTransform empty m_ext so the next drawing measures the box again;
 * the value and point setters change m_arc without sending a data-changed message. The record is
 * seven doubles, read through KvwGetDoubles with the record version.
 */
#include "entities/CKvwElA2.h"

#include <iterator>

#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kObjectMenuKind = 104;
constexpr uint32_t kTypeNameText = 111;
constexpr uint32_t kListText = 112;
// Seven doubles (centre x, y, radius, ratio, rotation, start, sweep): 7 × 8 = 56.
constexpr int32_t kBodySize = 56;
// Key points after the centre: the start, the middle and the end, as
// fractions of the sweep.
constexpr double kKeyFractions[] = {0.0, 0.5, 1.0};

} // namespace

CKvwElA2::CKvwElA2(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

void* CKvwElA2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_ELLARC2);
    case MSG_EntType: return MRTNVAL(KVWREC_ELLARC2);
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
    case MSG_EntSetRadius:
    case MSG_EntSetSweep:
    case MSG_EntSetStart:
    case MSG_EntSetRadius2: return OnSetValue(MSGID, MPPTR);
    case MSG_EntSetPoint2: return OnSetPoint(MPPTR);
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

void* CKvwElA2::OnListText(MSGP)
{
    return KvwListText(this, MPPTR, KvwText(kListText), u"pdvbba", &m_arc.center, m_arc.radius, m_arc.ratio,
        m_arc.rotation, m_arc.start, m_arc.sweep);
}

void* CKvwElA2::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    // The graphic state is set before the box test, so it is applied even when the arc is then
    // left undrawn.
    SetupGeo(gp, FillSource::NoRecord);
    if (!m_ext.Admit(this, gp, MSG_GPEllArc2, &m_arc))
        return IM_RTN_NULL;
    gp->Msg(MSG_GPEllArc2, &m_arc);
    return IM_RTN_NULL;
}

void* CKvwElA2::OnDataChanged(MSGP)
{
    m_ext.Clear();
    return CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
}

void* CKvwElA2::OnDuplicate(MSGP)
{
    CKvwElA2* copy = KvwNewDuplicate(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    copy->m_arc = m_arc;
    return static_cast<IEntity*>(copy);
}

// Only the centre moves: the shape and its angles stay as they are.
void* CKvwElA2::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    TFormP2(m, &m_arc.center);
    m_ext.Clear();
    return IM_RTN_NULL;
}

// Index 0 of each setter: the radius, the sweep, the start angle, the
// ratio; the start setter's index 1 sets the rotation.
void* CKvwElA2::OnSetValue(uint32_t msg, void* parm)
{
    auto* m = static_cast<const MSGS_EntSetValue*>(parm);
    if (!m)
        return IM_RTN_FALSE;
    double* field = nullptr;
    if (m->index == 0) {
        switch (msg) {
        case MSG_EntSetRadius: field = &m_arc.radius; break;
        case MSG_EntSetSweep: field = &m_arc.sweep; break;
        case MSG_EntSetStart: field = &m_arc.start; break;
        // The default branch serves MSG_EntSetRadius2, the only other message routed here, so
        // index 0 of that message sets the ratio.
        default: field = &m_arc.ratio; break;
        }
    } else if (m->index == 1 && msg == MSG_EntSetStart) {
        field = &m_arc.rotation;
    }
    if (!field)
        return IM_RTN_FALSE;
    *field = m->d;
    return IM_RTN_TRUE;
}

void* CKvwElA2::OnSetPoint(MSGP)
{
    MPARMPTR(const MSGS_EntSetPoint2*, m);
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    m_arc.center = m->pt;
    return IM_RTN_TRUE;
}

void* CKvwElA2::OnGetInfo(MSGP)
{
    MPARMPTR(MSGS_EntGetInfo*, m);
    if (m && GetInfoGElA2(&m_arc, static_cast<EGETINFO>(m->code), m->in, m->out))
        return IM_RTN_TRUE;
    return CKvwEntity::Msg(MSG_EntGetInfo, MPPTR);
}

void* CKvwElA2::OnGetKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    // Index 0 is the centre, and indexes 1 to 3 take the fraction at index minus one, so the bound
    // allows index 3 even though the table holds three entries; index 4 and above answer false.
    if (!m || m->index < 0 || m->index > static_cast<int32_t>(std::size(kKeyFractions)))
        return IM_RTN_FALSE;
    GPOINT2D at = m_arc.center;
    if (m->index > 0) {
        // The arc's own values form a whole ellipse to place the point on. For example, start 0.5
        // and sweep 2 give angles 0.5, 1.5 and 2.5 for indexes 1, 2 and 3.
        const GELIP2D e{m_arc.center, m_arc.radius, m_arc.ratio, m_arc.rotation};
        PtOnElip2(&e, m_arc.start + m_arc.sweep * kKeyFractions[m->index - 1], &at);
    }
    GPOINT3D pt{at.x, at.y, 0.0};
    return KvwAnswerKeyPoint(MPPTR, &pt);
}

void* CKvwElA2::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Elliptical_Arc_2D",
        {{u"center", &m_arc.center, MDT_PT2}, {u"radius", &m_arc.radius, MDT_DOUBLE},
            {u"eccentricity", &m_arc.ratio, MDT_DOUBLE}, {u"inclination_angle", &m_arc.rotation, MDT_ANGLE},
            {u"starting_angle", &m_arc.start, MDT_ANGLE}, {u"arc_width", &m_arc.sweep, MDT_ANGLE2}});
}

void* CKvwElA2::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t version) {
        GELA2D a{};
        // The values are read into a local arc and kept only when every read succeeded, so a short
        // record leaves m_arc unchanged.
        KvwGetDoubles(in, version, {&a.center.x, &a.center.y, &a.radius, &a.ratio, &a.rotation, &a.start, &a.sweep});
        if (in.Ok())
            m_arc = a;
        return in.Ok();
    });
}

void* CKvwElA2::OnWriteRec(MSGP)
{
    return KvwWriteRecord(this, MPPTR, [this](CBlockWriter& out) {
        // The values are written in the same order they are read, so a record written here reads
        // back field for field.
        for (double v : {m_arc.center.x, m_arc.center.y, m_arc.radius, m_arc.ratio, m_arc.rotation, m_arc.start, m_arc.sweep})
            out.PutF64(v);
    });
}
