/*
 * Answers the flat elliptic arc's own messages: its list line, its drawing through the cached box,
 * its setters by message and index, its key points and its field report. The arc registers with
 * its owner when made. Every other message passes to CKvwConic2 and on to the geometry-record
 * base, which reads, writes and copies the arc's seven doubles.
 */
#include "entities/geom/CKvwElA2.h"

#include <iterator>

#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

// Plug-in text of the list line, filled with the centre, radius, ratio, rotation, start and sweep
// in that order.
constexpr uint32_t kListText = 112;
// Key points after the centre: the start, the middle and the end, as
// fractions of the sweep.
constexpr double kKeyFractions[] = {0.0, 0.5, 1.0};

} // namespace

CKvwElA2::CKvwElA2(IMObject* doc, IMObject* owner) : CKvwConic2(doc)
{
    // Unlike the ellipse, the arc sends itself no property message after joining its owner.
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

void* CKvwElA2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTransform: return OnMoveCentre(MPPTR);
    case MSG_EntSetRadius:
    case MSG_EntSetSweep:
    case MSG_EntSetStart:
    case MSG_EntSetRadius2: return OnSetValue(MSGID, MPPTR);
    // False: setting the centre sends no data-changed notice.
    case MSG_EntSetPoint2: return OnSetCentre(MPPTR, false);
    }
    return CKvwConic2::Msg(MSGID, MPPTR);
}

void* CKvwElA2::OnListText(MSGP)
{
    return KvwListText(this, MPPTR, KvwText(kListText), u"pdvbba", &m_geom.center, m_geom.radius, m_geom.ratio,
        m_geom.rotation, m_geom.start, m_geom.sweep);
}

void* CKvwElA2::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    // The arc has no fill record of its own to hand to the drawing setup.
    SetupGeo(gp, FillSource::NoRecord);
    // Nothing reaches the drawing engine unless the extents cache admits this drawing.
    if (!m_ext.Admit(this, gp, MSG_GPEllArc2, &m_geom))
        return IM_RTN_NULL;
    gp->Msg(MSG_GPEllArc2, &m_geom);
    return IM_RTN_NULL;
}

// Index 0 of each setter: the radius, the sweep, the start angle, the
// ratio; the start setter's index 1 sets the rotation.
void* CKvwElA2::OnSetValue(uint32_t msg, void* parm)
{
    auto* m = static_cast<const MSGS_EntSetValue*>(parm);
    if (!m)
        return IM_RTN_FALSE;
    // Stays null for index 1 with any message but the start setter, and for any other index; the
    // answer is then false and nothing changes.
    double* field = nullptr;
    if (m->index == 0) {
        switch (msg) {
        case MSG_EntSetRadius: field = &m_geom.radius; break;
        case MSG_EntSetSweep: field = &m_geom.sweep; break;
        case MSG_EntSetStart: field = &m_geom.start; break;
        // Of the dispatched messages only MSG_EntSetRadius2 reaches here, so it sets the ratio.
        default: field = &m_geom.ratio; break;
        }
    } else if (m->index == 1 && msg == MSG_EntSetStart) {
        field = &m_geom.rotation;
    }
    if (!field)
        return IM_RTN_FALSE;
    *field = m->d;
    return IM_RTN_TRUE;
}

void* CKvwElA2::OnGetKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    // Accepts indices 0 to 3: 0 is the centre, 1 to 3 take kKeyFractions[index - 1].
    if (!m || m->index < 0 || m->index > static_cast<int32_t>(std::size(kKeyFractions)))
        return IM_RTN_FALSE;
    GPOINT2D at = m_geom.center;
    if (m->index > 0) {
        const GELIP2D e{m_geom.center, m_geom.radius, m_geom.ratio, m_geom.rotation};
        // The angle is start plus sweep times the fraction: start 0.5, sweep 2.0 and index 2 give
        // 0.5 + 2.0 × 0.5 = 1.5.
        PtOnElip2(&e, m_geom.start + m_geom.sweep * kKeyFractions[m->index - 1], &at);
    }
    // A flat shape answers its key point with z at 0.
    GPOINT3D pt{at.x, at.y, 0.0};
    return KvwAnswerKeyPoint(MPPTR, &pt);
}

void* CKvwElA2::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Elliptical_Arc_2D",
        {{u"center", &m_geom.center, MDT_PT2}, {u"radius", &m_geom.radius, MDT_DOUBLE},
            {u"eccentricity", &m_geom.ratio, MDT_DOUBLE}, {u"inclination_angle", &m_geom.rotation, MDT_ANGLE},
            {u"starting_angle", &m_geom.start, MDT_ANGLE}, {u"arc_width", &m_geom.sweep, MDT_ANGLE2}});
}
