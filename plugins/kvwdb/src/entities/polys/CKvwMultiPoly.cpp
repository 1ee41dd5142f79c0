#include "entities/polys/CKvwMultiPoly.h"

#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"

namespace {

constexpr uint32_t kObjectMenuKind = 104;

} // namespace

CKvwMultiPoly::CKvwMultiPoly(IMObject* doc, IMObject* owner, const KvwMultiPolyClass& cls)
    : CKvwEntity(doc, nullptr), m_class(cls)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
    // The fill record is the class's own: the base could not fill it while
    // it was being made.
    Msg(MSG_EntSetProps, nullptr);
}

void* CKvwMultiPoly::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_ENTITY | m_class.type);
    case MSG_EntType: return MRTNVAL(m_class.type);
    case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(m_class.nameText));
    case MSG_DbDropRcv: return OnDropRcvSWO(MPPTR);
    case MSG_EntChgDraws: return OnEntChgDrawsAll(MPPTR);
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return m_extents.Answer();
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntGetFillRec:
    case MSG_FStyleGetFillRec: return &m_fill;
    case MSG_FStyleSetFillRec: return OnSetFillRec(MPPTR);
    case MSG_MDMEnumObjData: return KvwEnumFields(this, MPPTR, m_class.tag, {});
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return IM_RTN_NULL;
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

void* CKvwMultiPoly::OnDataChanged(MSGP)
{
    m_extents.Clear();
    return m_class.flat ? CKvwEntity::Msg(MSG_EntDataChanged, MPPTR) : IM_RTN_NULL;
}

// The rings are measured together; the area is set up, the rings draw
// their outlines inside one fill group (each with its own set-up, which the
// group does not fill), and the area's own set-up is in force again when
// the group closes and fills them as one.
void* CKvwMultiPoly::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    auto* engine = dynamic_cast<IGeoProc*>(gp);
    if (engine && SOWinDraw(engine))
        return IM_RTN_NULL;
    m_extents.Refresh(this, [this](IGeoProc* ext) { EnumSublistGeo(ext); });
    if (m_class.flat && m_extents.Outside(gp))
        return IM_RTN_NULL;
    SetupGeo(gp, FillSource::Ask);
    gp->Msg(MSG_GPBeginGroup, nullptr);
    if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
        while (IDbObject* ring = walk->DbEnumNext())
            ring->Msg(MSG_EntDraw, gp);
    }
    SetupGeo(gp, FillSource::Ask);
    gp->Msg(MSG_GPEndGroup, nullptr);
    gp->Msg(MSG_GPSetPickEnt, static_cast<IMObject*>(this));
    return IM_RTN_NULL;
}

void* CKvwMultiPoly::OnListText(MSGP)
{
    MPARMPTR(IStr*, out);
    if (!out)
        return IM_RTN_NULL;
    Msg(MSG_EntListProps, out);
    if (m_class.flat)
        out->StrAppendLF();
    ListSublistEnts(out);
    return IM_RTN_NULL;
}

// The rings move; the 3-D area keeps its box until its data changes.
void* CKvwMultiPoly::OnTransform(MSGP)
{
    MPARMPTR(TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    TFormSublistEnts(m);
    if (m_class.flat)
        m_extents.Clear();
    return IM_RTN_NULL;
}

void* CKvwMultiPoly::OnSetFillRec(MSGP)
{
    MPARMPTR(const MSGS_FStyleFillRec*, fill);
    if (fill)
        m_fill = *fill;
    return IM_RTN_NULL;
}

// The common fields alone, in every version.
void* CKvwMultiPoly::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [](CBlockReader&, uint32_t) { return true; });
}

void* CKvwMultiPoly::OnWriteRec(MSGP)
{
    return KvwWriteRecord(this, MPPTR, [](CBlockWriter&) {});
}
