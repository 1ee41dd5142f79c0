#include "entities/polys/CKvwNodeEntity2.h"

namespace {

// Geometry records by kind: 4 the node list.
constexpr uintptr_t kNodeListGeomKind = 4;
constexpr char16_t kDynEditRequest[] = u"$DEPATH2";

} // namespace

CKvwNodeEntity2::CKvwNodeEntity2(IMObject* doc, IMObject* owner, const KvwNodeClass& cls)
    : CKvwNodeEntity<GPOINT2D>(doc, owner, cls)
{
}

void* CKvwNodeEntity2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return m_extents.Answer();
    case MSG_EntGetGeom: return OnGetGeom(MPPTR);
    case MSG_EntCheckResize: return OnCheckResize(MPPTR);
    case MSG_EntPrepResize: return OnPrepResize(MPPTR);
    case MSG_EntDynEdit: return KvwStartDynEdit(this, MPPTR, kDynEditRequest);
    }
    return CKvwNodeEntity<GPOINT2D>::Msg(MSGID, MPPTR);
}

void* CKvwNodeEntity2::OnDataChanged(MSGP)
{
    m_extents.Clear();
    return CKvwNodeEntity<GPOINT2D>::Msg(MSG_EntDataChanged, MPPTR);
}

// A ring shown as a view's single object draws its children instead; then
// the box decides, then the fill (for a filled ring, where the processor
// takes fills: not inside an open fill group), the outline over it, and the
// handles while the object's resize frame is on.
void* CKvwNodeEntity2::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    // Only a view's drawing engine shows an object alone or draws handles;
    // other processors are spoken to as objects.
    auto* engine = dynamic_cast<IGeoProc*>(gp);
    const bool ring = Class().closed;
    if (ring && engine && SOWinDraw(engine))
        return IM_RTN_NULL;
    MSGS_GPPointList2 list{NodeCount(), Nodes()};
    const uint32_t outline = ring ? MSG_GPPolygon2 : MSG_GPPolyline2;
    if (!m_extents.Admit(this, gp, outline, &list))
        return IM_RTN_NULL;
    SetupGeo(gp, ring ? FillSource::Ask : FillSource::NoRecord);
    if (ring && MsgBool(Msg(MSG_EntIsFilled, nullptr)) && !MsgBool(gp->Msg(MSG_GPNoFill, nullptr)))
        gp->Msg(MSG_GPFillPolygon2, &list);
    gp->Msg(outline, &list);
    if (engine && MsgBool(Msg(MSG_DbResizeFrame, nullptr))) {
        GEXT3 box = HandleBox();
        DrawHandlesXT(engine, false, &box);
    }
    return IM_RTN_NULL;
}

void* CKvwNodeEntity2::OnGetGeom(MSGP)
{
    return reinterpret_cast<uintptr_t>(MPPTR) == kNodeListGeomKind ? NodeList() : IM_RTN_NULL;
}

GEXT3 CKvwNodeEntity2::HandleBox() const
{
    const GEXT3REC& box = m_extents.Box();
    return {box.lo, box.hi};
}

void* CKvwNodeEntity2::OnCheckResize(MSGP)
{
    MPARMPTR(MOUSEPKT*, pkt);
    GEXT3 box = HandleBox();
    return CheckResizeXT(pkt, &box);
}

// Every node is carried from the old handle box into the new one.
void* CKvwNodeEntity2::OnPrepResize(MSGP)
{
    MPARMPTR(GPOINT2D*, q);
    return ResizeNodeList2(this, q, NodeCount(), Nodes());
}
