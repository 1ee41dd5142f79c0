#pragma once
// "$REQPICK1" and "$REQPICK1RO": one drawing object, clicked or found
// under typed coordinates. The running pick is kept in slot 94, so that
// no attachment marks are drawn while it waits.

#include "requests/CCmdReq.h"

class CCmdReqPick1 : public CCmdReq {
public:
    CCmdReqPick1();
    ~CCmdReqPick1() override;

private:
    void* OnCmdText(MSGP) override;
    void* OnCmdMouse(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* d) override;
    // The first object of the current view hit at pt, or null.
    static IMObject* FindAt(const GPOINT3D& pt);

    GPOINT3D m_csrPt{};
};

IMObject* StartCmdReqPick1();
IMObject* StartCmdReqPick1RO();
