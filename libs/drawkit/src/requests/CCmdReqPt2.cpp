#include "requests/CCmdReqPt2.h"

CCmdReqPt2::CCmdReqPt2() : CCmdReqPoint(false) {}

IMObject* StartCmdReqPt2()
{
    auto* req = new CCmdReqPt2();
    req->Msg(MSG_CmdRestore, nullptr);
    return req;
}

void* CCmdReqPt2::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdMouse: return OnMouse(MPPTR);
    case MSG_CmdRestore: return RestoreParent();
    }
    if ((MSGID & MSGC_MASK) == MSGC_CMD)
        return PointMsg(MSGID, MPPTR);
    return IM_RTN_IGNORED;
}

void* CCmdReqPt2::OnMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, pkt);
    if (!MouseGoesOn(pkt))
        return IM_RTN_NOTHING;
    ConvertMouse(pkt);
    SnapAndNotify(pkt);
    OnMoveOrPress(pkt, true);
    return IM_RTN_NOTHING;
}
