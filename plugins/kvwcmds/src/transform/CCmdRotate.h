#pragma once
// ROTATE: the picked objects turn by a typed angle about an axis through two
// points. An empty Enter at the angle keeps the angle of the last run; an
// empty Enter at the second axis point takes the vertical axis through the
// first, a plain turn in plan. The objects change only at the last point,
// each replaced by a turned copy, so one UNDO brings them back.

#include <drawkit.h>

class CCmdRotate final : public CEditCmd {
public:
    CCmdRotate();

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdAWid(MSGP) override;
    void* OnCmdGPoint3(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    // The turn about the axis from ptAxis1 to p2, applied to every selected
    // object; the command ends.
    void TurnAbout(const GPOINT3D& p2);

    GPOINT3D ptAxis1{};   // states: 0 picking, 1 angle, 2 first axis point, 3 second axis point
};

IMObject* StartCmdRotate();
