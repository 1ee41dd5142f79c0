/*
 * Answers the line in space's own messages: its list line, its drawing, its transform, its grid
 * snapping and its end setter. Every other message goes to CKvwGeomEntity, which stores the six
 * doubles and answers its geometric questions through GetInfoGLine3.
 */
#include "entities/geom/CKvwLine3.h"

#include "entities/KvwEntityRecord.h"
#include "base/KvwText.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kListText = 126;

} // namespace

CKvwLine3::CKvwLine3(IMObject* doc, IMObject* owner) : CKvwGeomEntity(doc)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

void* CKvwLine3::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntSnapPoints: return OnSnapPoints(MPPTR);
    case MSG_EntSetPoint3: return OnSetPoint(MPPTR);
    }
    return CKvwGeomEntity::Msg(MSGID, MPPTR);
}

void* CKvwLine3::OnListText(MSGP)
{
    return KvwListText(this, MPPTR, KvwText(kListText), u"zz", &m_geom.p1, &m_geom.p2);
}

void* CKvwLine3::OnDraw(MSGP)
{
    // The whole record goes to the engine, both ends in one message.
    return KvwDrawOne(this, MPPTR, MSG_GPLine3Pts, &m_geom);
}

void* CKvwLine3::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    // A missing matrix leaves both ends as they were.
    if (!m)
        return IM_RTN_NULL;
    TFormP3(m, &m_geom.p1);
    TFormP3(m, &m_geom.p2);
    return IM_RTN_NULL;
}

void* CKvwLine3::OnSnapPoints(MSGP)
{
    MPARMPTR(const MSGS_EntSnapPoints*, m);
    // Snaps to the grid in three dimensions.
    KvwSnapLineEnds(this, m, MSG_GridSnap3, &m_geom.p1, &m_geom.p2);
    return IM_RTN_NULL;
}

// Index 0 is the first end point, index 1 the second, as for the 2-D line.
void* CKvwLine3::OnSetPoint(MSGP)
{
    // Takes the value form of the message, whose pt3 holds a point in space, not the point form
    // the 2-D line uses.
    MPARMPTR(const MSGS_EntSetValue*, m);
    return m && KvwSetLineEnd(this, m->index, m->pt3, &m_geom.p1, &m_geom.p2) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CKvwLine3::OnGetKeyPoint(MSGP)
{
    // Hands both ends, with their own z, to the shared line helper.
    return KvwLineKeyPoint(MPPTR, m_geom.p1, m_geom.p2);
}

void* CKvwLine3::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Line_3D", {{u"p1", &m_geom.p1, MDT_PT3}, {u"p2", &m_geom.p2, MDT_PT3}});
}
