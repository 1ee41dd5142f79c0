#pragma once
// "$REQDIST": a distance, typed as one number or measured between two
// points that its own point requests ask for.

#include "requests/CCmdReq.h"

class CCmdReqDist : public CCmdReq {
public:
    CCmdReqDist();

    void* Msg(MSGDISPATCH) override;

    // The value handed to the parent, valid while it handles the result.
    static double s_value;

private:
    void* OnText(const char16_t* text);
    void* OnNumber(MSGP);
    void* OnPoint(MSGP);
    void* OnRestore();
    void* OnDrawCsr(MSGP);

    GPOINT3D m_first{};
    uint32_t m_step = 0;      // 0 waiting for the first point, 1 for the second
};

IMObject* StartCmdReqDist();
