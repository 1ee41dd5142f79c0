#include "entities/geom/CKvwArrow.h"

#include "base/KvwText.h"
#include "entities/polys/CKvwNodeEntity.h"
#include "entities/KvwEntityRecord.h"
#include "entities/splines/KvwSpline.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kObjectMenuKind = 104;
constexpr uint32_t kTypeNameText = 184;
constexpr uint32_t kNodeListText = 185;
// The head of a drawing that keeps none of its own.
constexpr float kDefaultLength = 0.18f;
constexpr float kDefaultHeight = 0.08f;
// The flags byte: the start head, the end head, drawn as a spline.
constexpr uint8_t kStartBit = 0x1;
constexpr uint8_t kEndBit = 0x2;
constexpr uint8_t kSplineBit = 0x4;
// The body before the nodes: length, height, shape, thickness, flags, count.
constexpr uint32_t kHead = 13;
// The smooth line: a uniform cubic B-spline through the whole list.
constexpr int32_t kSplineKind = 1;

} // namespace

CKvwArrow::CKvwArrow(IMObject* doc, IMObject* owner)
    : CKvwEntity(doc, nullptr), m_nodes(KvwMakeNodeList<GPOINT2D>())
{
    const auto* size = doc ? static_cast<const MDMARROW*>(doc->Msg(MSG_DocGetArrowSize, nullptr)) : nullptr;
    m_style = size && size->length != 0.0f ? *size : MDMARROW{kDefaultLength, kDefaultHeight, 0, 0};
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

CKvwArrow::~CKvwArrow()
{
    if (m_nodes)
        m_nodes->Release();
}

IMObject* MakeKvwArrow(IMObject* doc, IMObject* owner)
{
    return new CKvwArrow(doc, owner);
}

void* CKvwArrow::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_ARROW);
    case MSG_EntType: return MRTNVAL(KVWREC_ARROW);
    case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kTypeNameText));
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return m_extents.Answer();
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntGetInfo: return OnGetInfo(MPPTR);
    case MSG_EntGetKeyPoint: return OnGetKeyPoint(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize();
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

IArray* CKvwArrow::List() const
{
    return m_nodes && m_nodes->ArrayElemSize() == sizeof(GPOINT2D) ? m_nodes : nullptr;
}

uint32_t CKvwArrow::Count() const
{
    IArray* list = List();
    return list ? list->ArrayCount() : 0;
}

GPOINT2D* CKvwArrow::Nodes() const
{
    return Count() ? static_cast<GPOINT2D*>(List()->ArrayData()) : nullptr;
}

void* CKvwArrow::OnDataChanged(MSGP)
{
    m_extents.Clear();
    return CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
}

// The head's record as the document's head service takes it: the arrow
// keeps the metadata form, one byte longer. Only a processor draws heads.
void CKvwArrow::DrawHead(IMObject* gp, const GPOINT2D& from, const GPOINT2D& tip)
{
    auto* proc = dynamic_cast<IGeoProc*>(gp);
    IMObject* doc = Document();
    if (!proc || !doc)
        return;
    MSGS_ArrowStyle style{m_style.length, m_style.height, static_cast<int8_t>(m_style.style)};
    MSGS_DocDrawArrowHead m{proc, &style, &tip, Ang2Pts(&from, &tip)};
    doc->Msg(MSG_DocDrawArrowHead, &m);
}

// The box follows the straight node line, also when the line is drawn
// smooth; the heads follow the first and last segments. Fewer than two
// nodes (an arrow still being built) draw their line and no head.
void* CKvwArrow::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    const uint32_t n = Count();
    GPOINT2D* p = Nodes();
    MSGS_GPPointList2 straight{n, p};
    if (!m_extents.Admit(this, gp, MSG_GPPolyline2, &straight))
        return IM_RTN_NULL;
    SetupGeo(gp, FillSource::NoRecord);
    IMObject* curve = pgp ? pgp[hGCurve] : nullptr;
    if (m_spline && curve && n > 0) {
        curve->Msg(MSG_GCurveSetSteps, MsgParm(kKvwSplineDefaultSteps));
        MSGS_GCurveSpline2 rec{kSplineKind, 0, 0, n, p, 0.0, static_cast<double>(n) - 1.0};
        ObjRef<IArray> flat(static_cast<IArray*>(curve->Msg(MSG_GCurveSpline2Range, &rec)));
        if (flat) {
            MSGS_GPPointList2 smooth{flat->ArrayCount(), static_cast<GPOINT2D*>(flat->ArrayData())};
            gp->Msg(MSG_GPPolyline2, &smooth);
        }
    } else {
        gp->Msg(MSG_GPPolyline2, &straight);
    }
    if (n < 2)
        return IM_RTN_NULL;
    if (m_startHead)
        DrawHead(gp, p[1], p[0]);
    if (m_endHead) {
        uint32_t tip = n - 1;
        // A double click at the end of input repeats the last node: the
        // head aims along the segment before it.
        if (n > 2 && DNSame2(&p[n - 2], &p[n - 1]))
            tip = n - 2;
        DrawHead(gp, p[tip - 1], p[tip]);
    }
    return IM_RTN_NULL;
}

void* CKvwArrow::OnListText(MSGP)
{
    MPARMPTR(IStr*, out);
    if (!out)
        return IM_RTN_NULL;
    Msg(MSG_EntListProps, out);
    const char16_t* format = KvwText(kNodeListText);
    const GPOINT2D* p = Nodes();
    for (uint32_t i = 0, n = Count(); format && i < n; ++i)
        StrFormat(out, u"+ip", format, static_cast<int32_t>(i), &p[i]);
    out->StrAppendLF();
    return IM_RTN_NULL;
}

void* CKvwArrow::OnDuplicate(MSGP)
{
    CKvwArrow* copy = KvwNewDuplicate(this, MPPTR);
    if (IArray* list = List()) {
        if (IArray* nodes = list->ArrayCopy()) {
            if (copy->m_nodes)
                copy->m_nodes->Release();
            copy->m_nodes = nodes;
        }
    }
    copy->m_style = m_style;
    copy->m_startHead = m_startHead;
    copy->m_endHead = m_endHead;
    copy->m_spline = m_spline;
    return static_cast<IEntity*>(copy);
}

// The nodes move; the heads keep their size.
void* CKvwArrow::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    GPOINT2D* p = Nodes();
    for (uint32_t i = 0, n = Count(); i < n; ++i)
        TFormP2(m, &p[i]);
    m_extents.Clear();
    return IM_RTN_NULL;
}

void* CKvwArrow::OnGetInfo(MSGP)
{
    MPARMPTR(MSGS_EntGetInfo*, m);
    if (m && GetInfoNList2(List(), false, static_cast<EGETINFO>(m->code), m->in, m->out))
        return IM_RTN_TRUE;
    return CKvwEntity::Msg(MSG_EntGetInfo, MPPTR);
}

// Key point n is node n.
void* CKvwArrow::OnGetKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    if (!m || m->index < 0 || static_cast<uint32_t>(m->index) >= Count())
        return IM_RTN_FALSE;
    const GPOINT2D& p = Nodes()[m->index];
    const GPOINT3D pt{p.x, p.y, 0.0};
    return KvwAnswerKeyPoint(MPPTR, &pt);
}

void* CKvwArrow::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"path2",
        {{u"nodelist2", &m_nodes, MDT_PTS2}, {u"hasStartArrow", &m_startHead, MDT_BOOL},
            {u"hasEndArrow", &m_endHead, MDT_BOOL}, {u"DrawAsSpline", &m_spline, MDT_BOOL},
            {u"ArrowStyle", &m_style, MDT_ARROW}});
}

// The same layout in every version; the count is signed, and a negative
// one or nodes past the record refuse it.
void* CKvwArrow::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t) {
        MDMARROW style{};
        style.length = in.GetF32();
        style.height = in.GetF32();
        style.style = in.Get8();
        style.thick = in.Get8();
        const uint8_t flags = in.Get8();
        const auto n = static_cast<int16_t>(in.Get16());
        if (!in.Ok() || n < 0 || in.Left() / sizeof(GPOINT2D) < static_cast<size_t>(n))
            return false;
        ObjRef<IArray> list(KvwMakeNodeList<GPOINT2D>());
        if (!list || !list->ArrayAddCount(n))
            return false;
        auto* p = static_cast<GPOINT2D*>(list->ArrayData());
        for (int16_t i = 0; i < n; ++i)
            p[i] = KvwNodeDim<GPOINT2D>::Read(in);
        if (!in.Ok())
            return false;
        if (m_nodes)
            m_nodes->Release();
        m_nodes = list.Detach();
        m_style = style;
        m_startHead = (flags & kStartBit) ? 1 : 0;
        m_endHead = (flags & kEndBit) ? 1 : 0;
        m_spline = (flags & kSplineBit) ? 1 : 0;
        m_extents.Clear();
        return true;
    });
}

void* CKvwArrow::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    // A list the count cannot hold is not written: the writer asked the
    // size first and refused the object.
    if (Count() > kKvwMaxNodes)
        return m ? m->cursor : IM_RTN_NULL;
    return KvwWriteRecord(this, MPPTR, [this](CBlockWriter& out) {
        out.PutF32(m_style.length);
        out.PutF32(m_style.height);
        out.Put8(m_style.style);
        out.Put8(m_style.thick);
        out.Put8(static_cast<uint8_t>((m_startHead ? kStartBit : 0) | (m_endHead ? kEndBit : 0) |
            (m_spline ? kSplineBit : 0)));
        const uint32_t n = Count();
        const GPOINT2D* p = Nodes();
        out.Put16(static_cast<uint16_t>(n));
        for (uint32_t i = 0; i < n; ++i)
            KvwNodeDim<GPOINT2D>::Write(out, p[i]);
    });
}

void* CKvwArrow::OnRecSize()
{
    const uint32_t n = Count();
    if (n > kKvwMaxNodes)
        return MRTNVAL(kKvwRecCannotStore);
    return MRTNVAL(kHead + sizeof(GPOINT2D) * n);
}
