/*
 * Implements a single two-dimensional point held in m_pt. Msg routes each message to a handler or
 * to CKvwEntity::Msg; drawing goes through KvwDrawOne, and reading and writing through
 * KvwReadRecord and KvwWriteRecord. OnGetGeom hands out a pointer to m_pt itself, and OnGetInfo
 * and OnGetKeyPoint answer the point at z = 0. MakeKvwPoint2 is the factory that builds one.
 */
#include "entities/CKvwPoint2.h"

#include "entities/KvwEntityRecord.h"
#include "base/KvwText.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kObjectMenuKind = 104;
constexpr uint32_t kTypeNameText = 103;
constexpr uint32_t kListText = 104;
// Two doubles: 2 × 8 = 16 bytes.
constexpr int32_t kBodySize = 16;
// Geometry records by kind: 0 a point.
constexpr uintptr_t kPointGeomKind = 0;

} // namespace

CKvwPoint2::CKvwPoint2(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

// Makes a point in the document, appended to owner when one is given.
IMObject* MakeKvwPoint2(IMObject* doc, IMObject* owner)
{
    return new CKvwPoint2(doc, owner);
}

void* CKvwPoint2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_POINT2);
    case MSG_EntType: return MRTNVAL(KVWREC_POINT2);
    case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kTypeNameText));
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntSetPoint2: return OnSetPoint(MPPTR);
    case MSG_EntGetGeom: return OnGetGeom(MPPTR);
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

void* CKvwPoint2::OnListText(MSGP)
{
    return KvwListText(this, MPPTR, KvwText(kListText), u"p", &m_pt);
}

void* CKvwPoint2::OnDraw(MSGP)
{
    return KvwDrawOne(this, MPPTR, MSG_GPPoint2, &m_pt);
}

void* CKvwPoint2::OnDuplicate(MSGP)
{
    CKvwPoint2* copy = KvwNewDuplicate(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    copy->m_pt = m_pt;
    return static_cast<IEntity*>(copy);
}

void* CKvwPoint2::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    // TFormP2 moves the point in place.
    TFormP2(m, &m_pt);
    return IM_RTN_NULL;
}

// The point has the one index 0.
void* CKvwPoint2::OnSetPoint(MSGP)
{
    MPARMPTR(const MSGS_EntSetPoint2*, m);
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    m_pt = m->pt;
    return IM_RTN_TRUE;
}

void* CKvwPoint2::OnGetGeom(MSGP)
{
    // The parameter carries the kind as an integer, not a pointer; any kind other than 0 answers
    // null.
    return reinterpret_cast<uintptr_t>(MPPTR) == kPointGeomKind ? &m_pt : IM_RTN_NULL;
}

// Its start, middle, end and centre are all the point itself.
void* CKvwPoint2::OnGetInfo(MSGP)
{
    MPARMPTR(MSGS_EntGetInfo*, m);
    // Needs a non-null out; codes from EGI_ORG_PT through EGI_CEN_PT inclusive get the point at z
    // = 0, and the rest go to the base.
    if (m && m->out && m->code >= EGI_ORG_PT && m->code <= EGI_CEN_PT) {
        *static_cast<GPOINT3D*>(m->out) = {m_pt.x, m_pt.y, 0.0};
        return IM_RTN_TRUE;
    }
    return CKvwEntity::Msg(MSG_EntGetInfo, MPPTR);
}

void* CKvwPoint2::OnGetKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    // Any index other than 0 answers false.
    if (!m || m->index != 0)
        return IM_RTN_FALSE;
    GPOINT3D pt{m_pt.x, m_pt.y, 0.0};
    return KvwAnswerKeyPoint(MPPTR, &pt);
}

void* CKvwPoint2::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"point2", {{u"pt", &m_pt, MDT_PT2}});
}

// The oldest files keep the point as two floats, widened on reading.
void* CKvwPoint2::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t version) {
        GPOINT2D p{};
        // Reading into the local p leaves m_pt unchanged when the record is short.
        if (version < KVW_V25) {
            p.x = in.GetF32();
            p.y = in.GetF32();
        } else {
            p.x = in.GetF64();
            p.y = in.GetF64();
        }
        if (in.Ok())
            m_pt = p;
        return in.Ok();
    });
}

void* CKvwPoint2::OnWriteRec(MSGP)
{
    return KvwWriteRecord(this, MPPTR, [this](CBlockWriter& out) {
        // Always doubles, so an older file is saved back with its floats widened.
        out.PutF64(m_pt.x);
        out.PutF64(m_pt.y);
    });
}
