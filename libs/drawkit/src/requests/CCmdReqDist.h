#pragma once
// "$REQDIST": a distance, typed as one number or measured between two
// points that its own point requests ask for.

#include "requests/CCmdReq.h"

class CCmdReqDist : public CCmdReq {
public:
    CCmdReqDist();

    // The value handed to the parent, valid while it handles the result.
    static double s_value;

private:
    void* OnCmdText(MSGP) override;
    void* OnCmdDbl(MSGP) override;        // a number handed on by a point request
    void* OnCmdGPoint2(MSGP) override;    // the first point, then the second
    void* OnCmdRestore(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* d) override;

    GPOINT3D m_first{};
    uint32_t m_step = 0;      // 0 waiting for the first point, 1 for the second
};

IMObject* StartCmdReqDist();
