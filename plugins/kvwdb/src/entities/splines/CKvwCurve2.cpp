#include "entities/splines/CKvwCurve2.h"

namespace {

constexpr char16_t kDynEditRequest[] = u"$DEPATH2";

} // namespace

CKvwCurve2::CKvwCurve2(IMObject* doc, IMObject* owner, const KvwSplineClass& cls)
    : CKvwSplineEntity<GPOINT2D>(doc, owner, cls)
{
}

void* CKvwCurve2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntDataChanged: return OnDataChanged();
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return m_extents.Answer();
    case MSG_EntCheckResize: return OnCheckResize(MPPTR);
    case MSG_EntPrepResize: return OnPrepResize(MPPTR);
    case MSG_EntDynEdit: return KvwStartDynEdit(this, MPPTR, kDynEditRequest);
    case MSG_EntGetInfo: return OnGetInfo(MPPTR);
    }
    return CKvwSplineEntity<GPOINT2D>::Msg(MSGID, MPPTR);
}

// Whatever changed, the box is forgotten; a kind or resolution set through
// the metadata manager is kept within its stored byte, so that the drawing
// and the file agree. The notice goes no further.
void* CKvwCurve2::OnDataChanged()
{
    m_extents.Clear();
    KvwSplineClamp(m_rec);
    return IM_RTN_NULL;
}

// The box of the last drawing decides first, so that a curve outside the
// view costs no flattening; then the curve, its box measured again from
// the flattened points when out of date, and the handles while the resize
// frame is on. A curve the curve object refuses draws nothing and keeps
// its box.
void* CKvwCurve2::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp || m_extents.Outside(gp))
        return IM_RTN_NULL;
    SetupGeo(gp, FillSource::NoRecord);
    ObjRef<IArray> flat(Flatten());
    if (!flat)
        return IM_RTN_NULL;
    MSGS_GPPointList2 list{flat->ArrayCount(), static_cast<GPOINT2D*>(flat->ArrayData())};
    gp->Msg(MSG_GPPolyline2, &list);
    m_extents.Refresh(this, MSG_GPPolyline2, &list);
    auto* engine = dynamic_cast<IGeoProc*>(gp);
    if (engine && MsgBool(Msg(MSG_DbResizeFrame, nullptr))) {
        GEXT3 box = HandleBox();
        DrawHandlesXT(engine, false, &box);
    }
    return IM_RTN_NULL;
}

// The node editor places its cursor by the parameter of the picked point
// along the nodes; the curve answers that from its control polygon and
// leaves every other query to the base, as before.
void* CKvwCurve2::OnGetInfo(MSGP)
{
    MPARMPTR(MSGS_EntGetInfo*, m);
    if (m && m->code == EGI_PARAM_U && GetInfoNList2(KvwSplineList(m_rec), false, EGI_PARAM_U, m->in, m->out))
        return IM_RTN_TRUE;
    return CKvwSplineEntity<GPOINT2D>::Msg(MSG_EntGetInfo, MPPTR);
}

GEXT3 CKvwCurve2::HandleBox() const
{
    const GEXT3REC& box = m_extents.Box();
    return {box.lo, box.hi};
}

void* CKvwCurve2::OnCheckResize(MSGP)
{
    MPARMPTR(MOUSEPKT*, pkt);
    GEXT3 box = HandleBox();
    return CheckResizeXT(pkt, &box);
}

// Every node is carried from the old handle box into the new one.
void* CKvwCurve2::OnPrepResize(MSGP)
{
    MPARMPTR(GPOINT2D*, q);
    return ResizeNodeList2(this, q, KvwSplineCount(m_rec), KvwSplineNodes(m_rec));
}
