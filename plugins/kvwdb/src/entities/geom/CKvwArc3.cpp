/*
 * The three-dimensional arc answers its own kind and record type, draws through a single arc call,
 * takes radius, start or sweep by index, and reports its fields to the metadata manager; every
 * other message goes to the conic base, which keeps the geometry.
 */
#include "entities/geom/CKvwArc3.h"

#include "entities/KvwEntityRecord.h"
#include "basekit/protocol/ObjKinds.h"

CKvwArc3::CKvwArc3(IMObject* doc, IMObject* owner) : CKvwConic3(doc)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

void* CKvwArc3::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_ARC3);
    case MSG_EntType: return MRTNVAL(KVWREC_ARC3);
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntSetRadius:
    case MSG_EntSetStart:
    case MSG_EntSetSweep: return OnSetValue(MSGID, MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    }
    return CKvwConic3::Msg(MSGID, MPPTR);
}

void* CKvwArc3::OnDraw(MSGP)
{
    return KvwDrawOne(this, MPPTR, MSG_GPArc3, &m_geom);
}

void* CKvwArc3::OnSetValue(uint32_t msg, void* parm)
{
    auto* m = static_cast<const MSGS_EntSetValue*>(parm);
    // Only index 0 changes a value; a missing parameter or any other index leaves the arc as it
    // was and answers false.
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    // The message picks the field: radius, start, otherwise sweep.
    double* field = msg == MSG_EntSetRadius ? &m_geom.radius : msg == MSG_EntSetStart ? &m_geom.start : &m_geom.sweep;
    *field = m->d;
    return IM_RTN_TRUE;
}

void* CKvwArc3::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Arc_3D",
        {{u"center", &m_geom.center, MDT_PT3}, {u"radius", &m_geom.radius, MDT_DOUBLE},
            {u"starting_angle", &m_geom.start, MDT_ANGLE}, {u"arc_width", &m_geom.sweep, MDT_ANGLE2},
            {u"quaternion_rotation", &m_geom.orientation, MDT_VEC4}});
}
