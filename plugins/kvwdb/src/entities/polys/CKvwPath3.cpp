/*
 * Makes the 3-D path from a row with closed false, so it has no fill and no closing node; it draws
 * the nodes as one 3-D polyline and passes other ids to the node-list base.
 */
#include "entities/polys/CKvwPath3.h"

namespace {

const KvwNodeClass kPath3Class{KVWREC_PATH3, 104, 139, 140, u"path3", false};

} // namespace

CKvwPath3::CKvwPath3(IMObject* doc, IMObject* owner) : CKvwNodeEntity<GPOINT3D>(doc, owner, kPath3Class) {}

void* CKvwPath3::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntDraw: return OnDraw(MPPTR);
    case MSG_EntDuplicate: return DuplicateWithNodes(this, MPPTR);
    case MSG_EntSetPoint3: return OnSetPoint(MPPTR);
    case MSG_EntSetNodes3: return OnSetNodes(MPPTR);
    case MSG_EntGetNodes3: return OnGetNodes(MPPTR);
    }
    return CKvwNodeEntity<GPOINT3D>::Msg(MSGID, MPPTR);
}

void* CKvwPath3::OnDraw(MSGP)
{
    MSGS_GPPointList3 list{NodeCount(), Nodes()};
    return KvwDrawOne(this, MPPTR, MSG_GPPolyline3, &list);
}

void* CKvwPath3::OnSetPoint(MSGP)
{
    MPARMPTR(const MSGS_EntSetValue*, m);
    // True only when the index names a node; on an open path index 0 is simply the first node.
    return m && SetNode(m->index, m->pt3) ? IM_RTN_TRUE : IM_RTN_FALSE;
}
