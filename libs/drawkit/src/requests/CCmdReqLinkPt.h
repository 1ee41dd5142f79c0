#pragma once
// "$REQLINKPT": one link point of a drawing object, clicked; the object
// under the cursor shows its link points while the mouse moves.

#include "requests/CCmdReq.h"

class CCmdReqLinkPt : public CCmdReq {
public:
    CCmdReqLinkPt();

    // The one record of every link-point request: the next one overwrites it.
    static LINKID s_result;

private:
    void* OnCmdText(MSGP) override;   // typed text ends it without a point
    void* OnCmdMouse(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* d) override;

    GPOINT3D m_csrPt{};
};

IMObject* StartCmdReqLinkPt();
