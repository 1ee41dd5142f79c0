/*
 * A three-dimensional circle entity: Msg answers its identity and record size, sends drawing, the
 * setters, field reporting and storage to handlers, and leaves the rest to CKvwEntity. The setters
 * accept only index 0 and change m_cir in place without a data-changed message. The stored record
 * is seven doubles.
 */
#include "entities/CKvwCir3.h"

#include "entities/KvwEntityRecord.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kObjectMenuKind = 104;
// Seven doubles (centre x, y, z, radius and three orientation angles): 7 × 8 = 56.
constexpr int32_t kBodySize = 56;

} // namespace

CKvwCir3::CKvwCir3(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr)
{
    // The identity rotation leaves a new circle's plane unrotated until MSG_EntSetQRot gives
    // another.
    QIdentity(&m_cir.orientation);
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

void* CKvwCir3::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_CIRCLE3);
    case MSG_EntType: return MRTNVAL(KVWREC_CIRCLE3);
    case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntSetPoint3: return OnSetPoint(MPPTR);
    case MSG_EntSetRadius: return OnSetRadius(MPPTR);
    case MSG_EntSetQRot: return OnSetQRot(MPPTR);
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return MRTNVAL(kBodySize);
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

// The class keeps no fill record of its own, so the fill is asked only
// of what the base knows of the object.
void* CKvwCir3::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    SetupGeo(gp, FillSource::NoRecord);
    // The fill is drawn first, and only when the object counts as filled and the graphic port does
    // not refuse fills; the outline is drawn in every case, over the fill.
    if (MsgBool(Msg(MSG_EntIsFilled, nullptr)) && !MsgBool(gp->Msg(MSG_GPNoFill, nullptr)))
        gp->Msg(MSG_GPFillCircle3, &m_cir);
    gp->Msg(MSG_GPCircle3, &m_cir);
    return IM_RTN_NULL;
}

void* CKvwCir3::OnSetPoint(MSGP)
{
    MPARMPTR(const MSGS_EntSetValue*, m);
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    m_cir.center = m->pt3;
    return IM_RTN_TRUE;
}

void* CKvwCir3::OnSetRadius(MSGP)
{
    MPARMPTR(const MSGS_EntSetValue*, m);
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    m_cir.radius = m->d;
    return IM_RTN_TRUE;
}

void* CKvwCir3::OnSetQRot(MSGP)
{
    MPARMPTR(const MSGS_EntSetValue*, m);
    // A null rotation pointer is refused along with any non-zero index.
    if (!m || m->index != 0 || !m->ptr)
        return IM_RTN_FALSE;
    m_cir.orientation = *static_cast<const QROT*>(m->ptr);
    return IM_RTN_TRUE;
}

void* CKvwCir3::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Circle_3D",
        {{u"center", &m_cir.center, MDT_PT3}, {u"radius", &m_cir.radius, MDT_DOUBLE},
            {u"quaternion_rotation", &m_cir.orientation, MDT_VEC4}});
}

void* CKvwCir3::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t) {
        GCIR3D c{};
        OANG o{};
        for (double* f : {&c.center.x, &c.center.y, &c.center.z, &c.radius, &o.xy, &o.yz, &o.zx})
            *f = in.GetF64();
        // All seven values are read before any is kept: a failed read returns false with m_cir
        // unchanged, and the angles become a quaternion only after that check.
        if (!in.Ok())
            return false;
        OAng2QRot(&o, &c.orientation);
        m_cir = c;
        return true;
    });
}

void* CKvwCir3::OnWriteRec(MSGP)
{
    return KvwWriteRecord(this, MPPTR, [this](CBlockWriter& out) {
        OANG o{};
        QRot2OAng(&m_cir.orientation, &o);
        for (double v : {m_cir.center.x, m_cir.center.y, m_cir.center.z, m_cir.radius, o.xy, o.yz, o.zx})
            out.PutF64(v);
    });
}
