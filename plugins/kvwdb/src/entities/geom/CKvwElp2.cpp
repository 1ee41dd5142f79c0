/*
 * Answers the flat ellipse's own messages: its list line, its filled drawing through the shared
 * closed-shape helper, its setters by message, its five key points and its field report. Every
 * other message passes to CKvwConic2, which keeps the fill record and the cached box.
 */
#include "entities/geom/CKvwElp2.h"

#include "base/KvwText.h"
#include "entities/polys/KvwClosedShape.h"
#include "entities/KvwEntityRecord.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kListText = 110;
constexpr int32_t kKeyPoints = 5;
constexpr double kQuarterTurn = 1.5707963267948966;

// The engine messages the closed-shape helper draws with; the ellipse's outline message fills both
// outline places.
constexpr KvwShapeMsgs kShape{MSG_GPEllipse2, MSG_GPFillEllipse2, MSG_GPEllipse2};

} // namespace

CKvwElp2::CKvwElp2(IMObject* doc, IMObject* owner) : CKvwConic2(doc)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
    // Sent only after the ellipse has joined its owner.
    Msg(MSG_EntSetProps, nullptr);
}

void* CKvwElp2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTransform: return OnMoveCentre(MPPTR);
    case MSG_EntSetRadius:
    case MSG_EntSetStart:
    case MSG_EntSetRadius2: return OnSetValue(MSGID, MPPTR);
    case MSG_EntSetPoint2: return OnSetCentre(MPPTR, false);
    }
    return CKvwConic2::Msg(MSGID, MPPTR);
}

void* CKvwElp2::OnListText(MSGP)
{
    return KvwListText(this, MPPTR, KvwText(kListText), u"pdvb", &m_geom.center, m_geom.radius, m_geom.ratio, m_geom.rotation);
}

void* CKvwElp2::OnDraw(MSGP)
{
    return KvwDrawClosedShape(this, MPPTR, m_ext, kShape, &m_geom);
}

// Index 0 of each setter: the radius, the rotation, the ratio.
void* CKvwElp2::OnSetValue(uint32_t msg, void* parm)
{
    auto* m = static_cast<const MSGS_EntSetValue*>(parm);
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    // Here the start setter sets the rotation, not an angle along the curve; any message other
    // than the first two sets the ratio.
    double* field = msg == MSG_EntSetRadius ? &m_geom.radius : msg == MSG_EntSetStart ? &m_geom.rotation : &m_geom.ratio;
    *field = m->d;
    return IM_RTN_TRUE;
}

// 0 the centre, then the points in the directions 0, π/2, π and 3π/2.
void* CKvwElp2::OnGetKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    if (!m || m->index < 0 || m->index >= kKeyPoints)
        return IM_RTN_FALSE;
    GPOINT2D at = m_geom.center;
    if (m->index > 0)
        PtOnElip2(&m_geom, (m->index - 1) * kQuarterTurn, &at);
    GPOINT3D pt{at.x, at.y, 0.0};
    return KvwAnswerKeyPoint(MPPTR, &pt);
}

void* CKvwElp2::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Ellipse_2D",
        {{u"center", &m_geom.center, MDT_PT2}, {u"radius", &m_geom.radius, MDT_DOUBLE},
            {u"eccentricity", &m_geom.ratio, MDT_DOUBLE}, {u"inclination", &m_geom.rotation, MDT_ANGLE}});
}
