/*
 * The three-dimensional circle answers its own kind and record type, draws its area when filled
 * and then its outline, takes a new radius at index 0 and reports centre, radius and rotation to
 * the metadata manager; other messages go to the conic base.
 */
#include "entities/geom/CKvwCir3.h"

#include "entities/KvwEntityRecord.h"
#include "basekit/protocol/ObjKinds.h"

CKvwCir3::CKvwCir3(IMObject* doc, IMObject* owner) : CKvwConic3(doc)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

void* CKvwCir3::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_CIRCLE3);
    case MSG_EntType: return MRTNVAL(KVWREC_CIRCLE3);
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntSetRadius: return OnSetRadius(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    }
    return CKvwConic3::Msg(MSGID, MPPTR);
}

// The class keeps no fill record of its own, so the fill is asked only
// of what the base knows of the object.
void* CKvwCir3::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    SetupGeo(gp, FillSource::NoRecord);
    // The area is drawn only when the object reports itself filled and the processor does not
    // refuse fills; the outline follows, over it.
    if (MsgBool(Msg(MSG_EntIsFilled, nullptr)) && !MsgBool(gp->Msg(MSG_GPNoFill, nullptr)))
        gp->Msg(MSG_GPFillCircle3, &m_geom);
    gp->Msg(MSG_GPCircle3, &m_geom);
    return IM_RTN_NULL;
}

void* CKvwCir3::OnSetRadius(MSGP)
{
    MPARMPTR(const MSGS_EntSetValue*, m);
    // Any index other than 0 leaves the radius unchanged and answers false.
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    m_geom.radius = m->d;
    return IM_RTN_TRUE;
}

void* CKvwCir3::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Circle_3D",
        {{u"center", &m_geom.center, MDT_PT3}, {u"radius", &m_geom.radius, MDT_DOUBLE},
            {u"quaternion_rotation", &m_geom.orientation, MDT_VEC4}});
}
