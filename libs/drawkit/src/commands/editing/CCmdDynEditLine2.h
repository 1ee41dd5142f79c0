#pragma once
// "$DELINE2": the end of a 2-D line nearer to where it was picked follows
// the cursor until a point is given. The line is hidden while the edit
// runs and its new version is previewed through the kept-set protocol; the
// new version and the old one's erasure are the one undo step marked at
// the start, and any other end takes that step back.

#include <drawkit.h>

#include "drawkit/cmd/CEditCmd.h"

class CCmdDynEditLine2 : public CEditCmd {
public:
    CCmdDynEditLine2();
    ~CCmdDynEditLine2() override;

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnSetEnt(MSGP);
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCollectKept(MSGP);
    void* OnCmdGPoint2(MSGP) override;
    // Esc, an empty Enter and any other request result (a typed number)
    // end the edit.
    void* OnAbort(MSGP) override;
    void* OnOtherResult(MSGDISPATCH) override;
    void* OnEnd();
    IMObject* Container() const;

    IMObject* m_entity = nullptr;   // not counted: the drawing's
    GPOINT3D m_pick{};
    uint8_t m_end = 0;              // 1: "p2" is edited
    ISelSetEx* m_sel = nullptr;     // owned
    GPOINT2D m_newEnd{};
};

// Registered under "$DELINE2": marks the undo step and waits for the line.
IMObject* StartCmdDynEditLine2();
