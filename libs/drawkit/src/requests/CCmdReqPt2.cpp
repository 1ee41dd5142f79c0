/*
 * Runs the 2-D point request: each mouse event that goes on is converted to a world point and
 * snapped, then shown as a move or taken as the point on a press.
 */
#include "requests/CCmdReqPt2.h"

CCmdReqPt2::CCmdReqPt2() : CCmdReqPoint(false) {}

IMObject* StartCmdReqPt2()
{
    auto* req = new CCmdReqPt2();
    req->Msg(MSG_CmdRestore, nullptr);
    return req;
}

void* CCmdReqPt2::OnCmdMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, pkt);
    if (!MouseGoesOn(pkt))
        return IM_RTN_NOTHING;
    ConvertMouse(pkt);
    SnapAndNotify(pkt);
    OnMoveOrPress(pkt, true);
    return IM_RTN_NOTHING;
}
