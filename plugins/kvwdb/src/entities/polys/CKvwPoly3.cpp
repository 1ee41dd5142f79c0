#include "entities/polys/CKvwPoly3.h"

namespace {

const KvwNodeClass kPoly3Class{KVWREC_POLY3, 104, 137, 138, u"poly3", true};

} // namespace

CKvwPoly3::CKvwPoly3(IMObject* doc, IMObject* owner) : CKvwNodeEntity<GPOINT3D>(doc, owner, kPoly3Class) {}

// A change forgets the box and goes no further: the ring tells nobody else.
void* CKvwPoly3::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntDataChanged: m_extents.Clear(); return IM_RTN_NULL;
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return m_extents.Answer();
    case MSG_EntDuplicate: return DuplicateWithNodes(this, MPPTR);
    case MSG_EntSetPoint3: return OnSetPoint(MPPTR);
    case MSG_EntSetNodes3: return OnSetNodes(MPPTR);
    case MSG_EntGetNodes3: return OnGetNodes(MPPTR);
    }
    return CKvwNodeEntity<GPOINT3D>::Msg(MSGID, MPPTR);
}

// No sheet test, no early rejection and no handles: the box is measured for
// the views' extents only.
void* CKvwPoly3::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    MSGS_GPPointList3 list{NodeCount(), Nodes()};
    m_extents.Refresh(this, MSG_GPPolygon3, &list);
    SetupGeo(gp, FillSource::Ask);
    if (MsgBool(Msg(MSG_EntIsFilled, nullptr)) && !MsgBool(gp->Msg(MSG_GPNoFill, nullptr)) &&
        MsgBool(gp->Msg(MSG_GPIsDraw, nullptr)))
        gp->Msg(MSG_GPFillPolygon3, &list);
    gp->Msg(MSG_GPPolygon3, &list);
    return IM_RTN_NULL;
}

void* CKvwPoly3::OnSetPoint(MSGP)
{
    MPARMPTR(const MSGS_EntSetValue*, m);
    return m && SetNode(m->index, m->pt3) ? IM_RTN_TRUE : IM_RTN_FALSE;
}
