/*
 * Implements the two-dimensional ellipse as a message handler: Msg routes each message id to a
 * handler here or falls through to CKvwEntity::Msg. The geometry lives in m_elp, the fill in
 * m_fill, and m_ext holds the box that drawing measures and that OnDataChanged and OnTransform
 * clear. A record is the common fields followed by a body of five doubles (centre x, centre y,
 * radius, ratio, rotation), read through KvwReadRecord and written through KvwWriteRecord in that
 * same order.
 */
#include "entities/CKvwElp2.h"

#include "base/KvwText.h"
#include "entities/KvwClosedShape.h"
#include "entities/KvwEntityRecord.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kObjectMenuKind = 104;
constexpr uint32_t kTypeNameText = 109;
constexpr uint32_t kListText = 110;
// Five doubles of 8 bytes each: 5 × 8 = 40, the body alone that OnWriteRec writes.
constexpr int32_t kBodySize = 40;
constexpr int32_t kKeyPoints = 5;
// π/2, the angle step between the four key points on the outline.
constexpr double kQuarterTurn = 1.5707963267948966;

// The drawing-processor messages handed to KvwDrawClosedShape for this shape.
constexpr KvwShapeMsgs kShape{MSG_GPEllipse2, MSG_GPFillEllipse2, MSG_GPEllipse2};

} // namespace

// The base gets no owner; the owner, when given, appends the object itself, and with a null owner
// the object stays unattached.
CKvwElp2::CKvwElp2(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
    // No case in Msg handles MSG_EntSetProps, so this reaches CKvwEntity::Msg.
    Msg(MSG_EntSetProps, nullptr);
}

void* CKvwElp2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_ELLIPSE2);
    case MSG_EntType: return MRTNVAL(KVWREC_ELLIPSE2);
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
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntSetRadius:
    case MSG_EntSetStart:
    case MSG_EntSetRadius2: return OnSetValue(MSGID, MPPTR);
    case MSG_EntSetPoint2: return OnSetPoint(MPPTR);
    case MSG_EntGetInfo: return OnGetInfo(MPPTR);
    case MSG_EntGetKeyPoint: return OnGetKeyPoint(MPPTR);
    case MSG_EntGetFillRec:
    // Both fill queries answer a pointer to the live m_fill, so callers see later changes to it.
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

void* CKvwElp2::OnListText(MSGP)
{
    return KvwListText(this, MPPTR, KvwText(kListText), u"pdvb", &m_elp.center, m_elp.radius, m_elp.ratio, m_elp.rotation);
}

void* CKvwElp2::OnDraw(MSGP)
{
    return KvwDrawClosedShape(this, MPPTR, m_ext, kShape, &m_elp);
}

void* CKvwElp2::OnDataChanged(MSGP)
{
    // The cached box is dropped before the base hears of the change, so the next drawing measures
    // it again.
    m_ext.Clear();
    return CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
}

// The copy measures its own box when first drawn.
void* CKvwElp2::OnDuplicate(MSGP)
{
    CKvwElp2* copy = KvwNewDuplicate(this, MPPTR);
    // KvwNewDuplicate answers null when no id is left for the copy; nothing is made and null is
    // answered.
    if (!copy)
        return IM_RTN_NULL;
    copy->m_elp = m_elp;
    return static_cast<IEntity*>(copy);
}

// Only the centre moves: radius, ratio and rotation stay as they are.
void* CKvwElp2::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    // TFormP2 moves the centre in place, so a scale by 2 takes centre (1, 1) to (2, 2) while the
    // radius stays, e.g., 3.
    TFormP2(m, &m_elp.center);
    // The centre moved, so the old box no longer fits.
    m_ext.Clear();
    return IM_RTN_NULL;
}

// Index 0 of each setter: the radius, the rotation, the ratio.
void* CKvwElp2::OnSetValue(uint32_t msg, void* parm)
{
    auto* m = static_cast<const MSGS_EntSetValue*>(parm);
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    // Any message other than radius or start lands on the ratio, which in Msg can only be
    // MSG_EntSetRadius2.
    double* field = msg == MSG_EntSetRadius ? &m_elp.radius : msg == MSG_EntSetStart ? &m_elp.rotation : &m_elp.ratio;
    *field = m->d;
    return IM_RTN_TRUE;
}

void* CKvwElp2::OnSetPoint(MSGP)
{
    MPARMPTR(const MSGS_EntSetPoint2*, m);
    // Only index 0, the centre, can be set; any other index changes nothing and answers false.
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    m_elp.center = m->pt;
    return IM_RTN_TRUE;
}

void* CKvwElp2::OnGetInfo(MSGP)
{
    MPARMPTR(MSGS_EntGetInfo*, m);
    // GetInfoGElip2 answers the geometric questions; a null parameter or a code it does not answer
    // goes to the base.
    if (m && GetInfoGElip2(&m_elp, static_cast<EGETINFO>(m->code), m->in, m->out))
        return IM_RTN_TRUE;
    return CKvwEntity::Msg(MSG_EntGetInfo, MPPTR);
}

// 0 the centre, then the points in the directions 0, π/2, π and 3π/2.
void* CKvwElp2::OnGetKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    // Indices 0 to 4; e.g. index 3 asks PtOnElip2 for the angle (3 − 1) × π/2 = π.
    if (!m || m->index < 0 || m->index >= kKeyPoints)
        return IM_RTN_FALSE;
    GPOINT2D at = m_elp.center;
    if (m->index > 0)
        PtOnElip2(&m_elp, (m->index - 1) * kQuarterTurn, &at);
    // The flat point is answered as a 3-D point at z = 0.
    GPOINT3D pt{at.x, at.y, 0.0};
    return KvwAnswerKeyPoint(MPPTR, &pt);
}

void* CKvwElp2::OnSetFillRec(MSGP)
{
    MPARMPTR(const MSGS_FStyleFillRec*, fill);
    if (fill)
        m_fill = *fill;
    // Answers null whether or not a record was given.
    return IM_RTN_NULL;
}

void* CKvwElp2::OnEnumData(MSGP)
{
    // The ratio is reported under the key "eccentricity" and the rotation under "inclination", as
    // an angle.
    return KvwEnumFields(this, MPPTR, u"Ellipse_2D",
        {{u"center", &m_elp.center, MDT_PT2}, {u"radius", &m_elp.radius, MDT_DOUBLE},
            {u"eccentricity", &m_elp.ratio, MDT_DOUBLE}, {u"inclination", &m_elp.rotation, MDT_ANGLE}});
}

void* CKvwElp2::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t version) {
        GELIP2D e{};
        // KvwGetDoubles reads floats below version 25 and doubles from it; reading into the local
        // e leaves m_elp unchanged when the record is short.
        KvwGetDoubles(in, version, {&e.center.x, &e.center.y, &e.radius, &e.ratio, &e.rotation});
        if (in.Ok())
            m_elp = e;
        return in.Ok();
    });
}

void* CKvwElp2::OnWriteRec(MSGP)
{
    return KvwWriteRecord(this, MPPTR, [this](CBlockWriter& out) {
        // Always doubles, in the read order, so an older file is saved back with widened values.
        for (double v : {m_elp.center.x, m_elp.center.y, m_elp.radius, m_elp.ratio, m_elp.rotation})
            out.PutF64(v);
    });
}
