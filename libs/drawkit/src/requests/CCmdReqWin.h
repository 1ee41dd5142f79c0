#pragma once
// What "$REQWIN2" and "$REQWIN3" share: two corners from point requests,
// the cursor between them, and the window with its corners ordered.

#include "requests/CCmdReq.h"

class CCmdReqWin : public CCmdReq {
public:
    // Runs the point request of the request's dimension.
    void AskCorner();

protected:
    explicit CCmdReqWin(bool is3d);

private:
    void* OnCmdGPoint2(MSGP) override;
    void* OnCmdGPoint3(MSGP) override;
    void* OnCorner(MSGP);
    void* OnCmdRestore(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* d) override;

    const bool m_is3d;
    int32_t m_step = 1;         // 1 the first corner, 2 the opposite one
    GWIN3 m_win{};              // the first corner in lo until the second arrives
};
