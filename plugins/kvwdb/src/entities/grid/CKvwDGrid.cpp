/*
 * Answers the entity message protocol for an object that has no geometry of its own: Msg sends
 * each message to a handler or a fixed reply and passes the rest to CKvwEntity. The extents record
 * is only ever marked invalid, so extents queries return null and hit tests fall through to the
 * base. The record body is a fixed 72 bytes, written as zeros and skipped on read, so size, write
 * and read agree without any stored state.
 */
#include "entities/grid/CKvwDGrid.h"

#include <new>

#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"

namespace {

constexpr uint32_t kKindCode = 120;
constexpr uint32_t kNameText = 215;
// A leading zero word and 70 bytes no reader looks at, written as zeros.
constexpr uint32_t kBodySize = 72;

} // namespace

// The object is appended to its owner before its properties are set; with no owner it stays
// unattached.
CKvwDGrid::CKvwDGrid(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
    Msg(MSG_EntSetProps, nullptr);
}

IMObject* MakeKvwDGrid(IMObject* doc, IMObject* owner)
{
    // The nothrow form yields null when allocation fails, so callers must check the result.
    return new (std::nothrow) CKvwDGrid(doc, owner);
}

void* CKvwDGrid::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_DGRID);
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_EntHitTest: return OnHitTest(MPPTR);
    // A data change invalidates the extents before the base handles it; post-load reaches the same
    // path through this message.
    case MSG_EntDataChanged:
        m_ext.valid = 0;
        CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
        return IM_RTN_NULL;
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    // Nothing here sets m_ext.valid to 1, so this returns null for every grid.
    case MSG_EntGetExtents: return m_ext.valid ? &m_ext : IM_RTN_NULL;
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kNameText));
    case MSG_EntListText:
        if (MPPTR)
            Msg(MSG_EntListProps, MPPTR);
        return IM_RTN_NULL;
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: m_ext.valid = 0; return IM_RTN_NULL;
    // Scaling sends MSG_DbSetExtInvalid with 1 through this same dispatch, which passes it on to
    // the base class.
    case MSG_EntScale: Msg(MSG_DbSetExtInvalid, MsgParm(1)); return IM_RTN_NULL;
    case MSG_EntKindCode: return MRTNVAL(kKindCode);
    case MSG_EntType: return MRTNVAL(KVWREC_DGRID);
    case MSG_EntGetFillRec:
    case MSG_FStyleGetFillRec: return &m_fill;
    case MSG_FStyleSetFillRec:
        if (MPPTR)
            m_fill = *static_cast<const MSGS_FStyleFillRec*>(MPPTR);
        return IM_RTN_NULL;
    case MSG_EntHasColor3: return IM_RTN_TRUE;
    // The empty field list gives enumeration only the common fields, under the "Data_Grid" key.
    case MSG_MDMEnumObjData: return KvwEnumFields(this, MPPTR, u"Data_Grid", {});
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return MRTNVAL(kBodySize);
    case MSG_DocPostLoad: Msg(MSG_EntDataChanged, nullptr); return IM_RTN_NULL;
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

void* CKvwDGrid::OnHitTest(MSGP)
{
    MPARMPTR(const MSGS_EntHitTest*, m);
    if (m && m_ext.valid) {
        const GPOINT2D p{m->pt.x, m->pt.y};
        const GWIN2 box{m_ext.lo.x, m_ext.lo.y, m_ext.hi.x, m_ext.hi.y};
        if (PtInRect2(&p, &box))
            return static_cast<IMObject*>(this);
    }
    return CKvwEntity::Msg(MSG_EntHitTest, MPPTR);
}

// The drawing set-up only: a grid shows nothing.
void* CKvwDGrid::OnDraw(MSGP)
{
    if (auto* gp = static_cast<IMObject*>(MPPTR))
        SetupGeo(gp, CKvwEntity::FillSource::Ask);
    return IM_RTN_NULL;
}

void* CKvwDGrid::OnDuplicate(MSGP)
{
    CKvwDGrid* copy = KvwNewDuplicate(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    copy->m_fill = m_fill;
    copy->m_ext.valid = 0;
    return copy;
}

void* CKvwDGrid::OnReadRec(MSGP)
{
    // The body callback reads nothing and reports success, so the record reader skips the 72 body
    // bytes.
    void* r = KvwReadRecord(this, MPPTR, [](CBlockReader&, uint32_t) { return true; });
    m_ext.valid = 0;
    return r;
}

void* CKvwDGrid::OnWriteRec(MSGP)
{
    return KvwWriteRecord(this, MPPTR, [](CBlockWriter& out) {
        // Two bytes for the leading word plus 70 single bytes make the 72 that MSG_DocRecSize
        // reports; the two must change together.
        out.Put16(0);
        for (uint32_t i = 2; i < kBodySize; ++i)
            out.Put8(0);
    });
}
