/*
 * Implements the three-dimensional line between m_line.p1 and m_line.p2. Most handlers pass these
 * two ends to the shared helpers: KvwDrawOne draws them, KvwSetLineEnd and KvwSnapLineEnds change
 * them and tell the object, and KvwLineKeyPoint answers their key points. The record body is p1
 * then p2 as six doubles in every version. There is no cached box, so a change needs nothing
 * cleared here.
 */
#include "entities/CKvwLine3.h"

#include "entities/KvwEntityRecord.h"
#include "base/KvwText.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kObjectMenuKind = 104;
constexpr uint32_t kTypeNameText = 125;
constexpr uint32_t kListText = 126;
// Two points of three doubles: 2 × 3 × 8 = 48 bytes.
constexpr int32_t kBodySize = 48;

// On a short record the reader's Ok turns false; the caller checks it before keeping the point.
GPOINT3D ReadPoint3(CBlockReader& in)
{
    GPOINT3D p{};
    p.x = in.GetF64();
    p.y = in.GetF64();
    p.z = in.GetF64();
    return p;
}

void WritePoint3(CBlockWriter& out, const GPOINT3D& p)
{
    out.PutF64(p.x);
    out.PutF64(p.y);
    out.PutF64(p.z);
}

} // namespace

CKvwLine3::CKvwLine3(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

void* CKvwLine3::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_LINE3);
    case MSG_EntType: return MRTNVAL(KVWREC_LINE3);
    case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kTypeNameText));
    case MSG_EntListText: return OnListText(MPPTR);
    // Only MSG_EntDraw is answered here; the other draw messages go to the base.
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntSnapPoints: return OnSnapPoints(MPPTR);
    case MSG_EntSetPoint3: return OnSetPoint(MPPTR);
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

void* CKvwLine3::OnListText(MSGP)
{
    return KvwListText(this, MPPTR, KvwText(kListText), u"zz", &m_line.p1, &m_line.p2);
}

void* CKvwLine3::OnDraw(MSGP)
{
    return KvwDrawOne(this, MPPTR, MSG_GPLine3Pts, &m_line);
}

void* CKvwLine3::OnDuplicate(MSGP)
{
    CKvwLine3* copy = KvwNewDuplicate(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    copy->m_line = m_line;
    return static_cast<IEntity*>(copy);
}

void* CKvwLine3::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    // Both ends are transformed in place; with no cached box nothing else needs clearing.
    TFormP3(m, &m_line.p1);
    TFormP3(m, &m_line.p2);
    return IM_RTN_NULL;
}

void* CKvwLine3::OnSnapPoints(MSGP)
{
    MPARMPTR(const MSGS_EntSnapPoints*, m);
    // With a null parameter nothing snaps, but the object is still told its data changed.
    KvwSnapLineEnds(this, m, MSG_GridSnap3, &m_line.p1, &m_line.p2);
    return IM_RTN_NULL;
}

// Index 0 is the first end point, index 1 the second, as for the 2-D line.
void* CKvwLine3::OnSetPoint(MSGP)
{
    MPARMPTR(const MSGS_EntSetValue*, m);
    // The point comes from the pt3 member of MSGS_EntSetValue; an index other than 0 or 1 answers
    // false.
    return m && KvwSetLineEnd(this, m->index, m->pt3, &m_line.p1, &m_line.p2) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CKvwLine3::OnGetInfo(MSGP)
{
    MPARMPTR(MSGS_EntGetInfo*, m);
    if (m && GetInfoGLine3(&m_line, static_cast<EGETINFO>(m->code), m->in, m->out))
        return IM_RTN_TRUE;
    return CKvwEntity::Msg(MSG_EntGetInfo, MPPTR);
}

void* CKvwLine3::OnGetKeyPoint(MSGP)
{
    // Key 2 is the middle: ends (0, 0, 0) and (2, 4, 6) give (1, 2, 3).
    return KvwLineKeyPoint(MPPTR, m_line.p1, m_line.p2);
}

void* CKvwLine3::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"Line_3D", {{u"p1", &m_line.p1, MDT_PT3}, {u"p2", &m_line.p2, MDT_PT3}});
}

// Doubles in every version, the oldest files included.
void* CKvwLine3::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t) {
        // A braced list is evaluated left to right, so p1 is read before p2; both go into a local
        // so a short record leaves m_line unchanged.
        GLINE3D l{ReadPoint3(in), ReadPoint3(in)};
        if (in.Ok())
            m_line = l;
        return in.Ok();
    });
}

void* CKvwLine3::OnWriteRec(MSGP)
{
    return KvwWriteRecord(this, MPPTR, [this](CBlockWriter& out) {
        // Written in the order read: p1 then p2, each as x, y, z.
        WritePoint3(out, m_line.p1);
        WritePoint3(out, m_line.p2);
    });
}
