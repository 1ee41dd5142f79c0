#pragma once
// DYNROT: the picked objects turn in plan about a base point, live: at the
// base point each is replaced by a copy in its place, and at every cursor
// move the same copies turn by the change of direction from the base point
// to the cursor, so that they always stand turned by that direction
// measured from +X. A click leaves them there; Esc or an empty Enter undoes
// the run.

#include <drawkit.h>

class CCmdDynRot final : public CEditCmd {
public:
    CCmdDynRot();

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdGPoint2(MSGP) override;
    void* OnAbort(MSGP) override;
    // The copies turned to the direction from the base point to q.
    void TurnTo(const GPOINT2D& q);

    GPOINT2D ptBase{};
    double dAngleDone = 0.0;     // the angle the copies stand turned by, negated
};

IMObject* StartCmdDynRot();
