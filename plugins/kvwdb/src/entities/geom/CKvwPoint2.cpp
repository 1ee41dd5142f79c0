/*
 * Answers the flat point's own messages: its list line, its drawing, its transform, its setter,
 * its geometry record and its one key point. The point registers with its owner when made, and
 * CKvwGeomEntity stores, copies and questions its two doubles.
 */
#include "entities/geom/CKvwPoint2.h"

#include "entities/KvwEntityRecord.h"
#include "base/KvwText.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kListText = 104;
// Geometry records by kind: 0 a point.
constexpr uintptr_t kPointGeomKind = 0;

} // namespace

CKvwPoint2::CKvwPoint2(IMObject* doc, IMObject* owner) : CKvwGeomEntity(doc)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

IMObject* MakeKvwPoint2(IMObject* doc, IMObject* owner)
{
    return new CKvwPoint2(doc, owner);
}

void* CKvwPoint2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntSetPoint2: return OnSetPoint(MPPTR);
    case MSG_EntGetGeom: return OnGetGeom(MPPTR);
    }
    return CKvwGeomEntity::Msg(MSGID, MPPTR);
}

void* CKvwPoint2::OnListText(MSGP)
{
    return KvwListText(this, MPPTR, KvwText(kListText), u"p", &m_geom);
}

void* CKvwPoint2::OnDraw(MSGP)
{
    // The engine gets the point record itself.
    return KvwDrawOne(this, MPPTR, MSG_GPPoint2, &m_geom);
}

void* CKvwPoint2::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    TFormP2(m, &m_geom);
    return IM_RTN_NULL;
}

// The point has the one index 0.
void* CKvwPoint2::OnSetPoint(MSGP)
{
    MPARMPTR(const MSGS_EntSetPoint2*, m);
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    // Replaces the whole record, both coordinates at once.
    m_geom = m->pt;
    return IM_RTN_TRUE;
}

void* CKvwPoint2::OnGetGeom(MSGP)
{
    // The parameter carries a kind number, not a pointer, and the answer points at the live
    // record.
    return reinterpret_cast<uintptr_t>(MPPTR) == kPointGeomKind ? &m_geom : IM_RTN_NULL;
}

void* CKvwPoint2::OnGetKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    // Only index 0 exists; any other index answers false.
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    // A flat point answers its key point with z at 0.
    GPOINT3D pt{m_geom.x, m_geom.y, 0.0};
    return KvwAnswerKeyPoint(MPPTR, &pt);
}

void* CKvwPoint2::OnEnumData(MSGP)
{
    // Reports the one field under the key pt.
    return KvwEnumFields(this, MPPTR, u"point2", {{u"pt", &m_geom, MDT_PT2}});
}
