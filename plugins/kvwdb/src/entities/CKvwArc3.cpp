/*
 * A three-dimensional arc entity: Msg answers its identity and record size, sends drawing, the
 * setters, field reporting and storage to handlers, and leaves every other message to CKvwEntity.
 * Each setter accepts only index 0 and changes m_arc in place without sending a data-changed
 * message. The record is nine doubles, with the rotation kept as orientation angles.
 */
#include "entities/CKvwArc3.h"

#include "entities/KvwEntityRecord.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kObjectMenuKind = 104;
// Nine doubles of eight bytes (centre x, y, z, radius, three orientation angles, start, sweep): 9
// × 8 = 72.
constexpr int32_t kBodySize = 72;

} // namespace

CKvwArc3::CKvwArc3(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr)
{
    // A new arc starts with the identity rotation, so its plane stays unrotated until
    // MSG_EntSetQRot gives another.
    QIdentity(&m_arc.orientation);
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

void* CKvwArc3::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_ARC3);
    case MSG_EntType: return MRTNVAL(KVWREC_ARC3);
    case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntSetPoint3: return OnSetPoint(MPPTR);
    case MSG_EntSetRadius:
    case MSG_EntSetStart:
    case MSG_EntSetSweep: return OnSetValue(MSGID, MPPTR);
    case MSG_EntSetQRot: return OnSetQRot(MPPTR);
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return MRTNVAL(kBodySize);
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

void* CKvwArc3::OnDraw(MSGP)
{
    return KvwDrawOne(this, MPPTR, MSG_GPArc3, &m_arc);
}

void* CKvwArc3::OnSetPoint(MSGP)
{
    MPARMPTR(const MSGS_EntSetValue*, m);
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    m_arc.center = m->pt3;
    return IM_RTN_TRUE;
}

void* CKvwArc3::OnSetValue(uint32_t msg, void* parm)
{
    auto* m = static_cast<const MSGS_EntSetValue*>(parm);
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    // Any message other than radius or start lands on the sweep; the dispatcher routes only these
    // three setters here.
    double* field = msg == MSG_EntSetRadius ? &m_arc.radius : msg == MSG_EntSetStart ? &m_arc.start : &m_arc.sweep;
    *field = m->d;
    return IM_RTN_TRUE;
}

void* CKvwArc3::OnSetQRot(MSGP)
{
    MPARMPTR(const MSGS_EntSetValue*, m);
    // A null rotation pointer is refused as well as a non-zero index.
    if (!m || m->index != 0 || !m->ptr)
        return IM_RTN_FALSE;
    m_arc.orientation = *static_cast<const QROT*>(m->ptr);
    return IM_RTN_TRUE;
}

void* CKvwArc3::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Arc_3D",
        {{u"center", &m_arc.center, MDT_PT3}, {u"radius", &m_arc.radius, MDT_DOUBLE},
            {u"starting_angle", &m_arc.start, MDT_ANGLE}, {u"arc_width", &m_arc.sweep, MDT_ANGLE2},
            {u"quaternion_rotation", &m_arc.orientation, MDT_VEC4}});
}

void* CKvwArc3::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t) {
        GARC3D a{};
        OANG o{};
        // The version is ignored: every record is nine doubles in this order, and the angles
        // become a quaternion only after all nine read well, so a short record leaves m_arc
        // unchanged.
        for (double* f : {&a.center.x, &a.center.y, &a.center.z, &a.radius, &o.xy, &o.yz, &o.zx, &a.start, &a.sweep})
            *f = in.GetF64();
        if (!in.Ok())
            return false;
        OAng2QRot(&o, &a.orientation);
        m_arc = a;
        return true;
    });
}

void* CKvwArc3::OnWriteRec(MSGP)
{
    return KvwWriteRecord(this, MPPTR, [this](CBlockWriter& out) {
        OANG o{};
        QRot2OAng(&m_arc.orientation, &o);
        for (double v : {m_arc.center.x, m_arc.center.y, m_arc.center.z, m_arc.radius, o.xy, o.yz, o.zx, m_arc.start, m_arc.sweep})
            out.PutF64(v);
    });
}
