#pragma once
// "$REQLINKPT": one link point of a drawing object, clicked; the object
// under the cursor shows its link points while the mouse moves.

#include "requests/CCmdReq.h"

class CCmdReqLinkPt : public CCmdReq {
public:
    CCmdReqLinkPt();

    void* Msg(MSGDISPATCH) override;

    // The one record of every link-point request: the next one overwrites it.
    static LINKID s_result;

private:
    void* OnMouse(MSGP);
    void* OnDrawCsr(MSGP);

    GPOINT3D m_csrPt{};
};

IMObject* StartCmdReqLinkPt();
