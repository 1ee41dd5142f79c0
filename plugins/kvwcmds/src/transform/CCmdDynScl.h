#pragma once
// DYNSCL: the picked objects scale about a base point, live: at the base
// point each is replaced by a copy in its place, and at every cursor move
// the same copies are scaled about the base point so that they stand at
// the scale of the cursor: 1 plus the x distance from the base point (the
// z distance when that is zero), never below 0.01, so a cursor left of the
// base point neither collapses nor flips them. The final point leaves them
// as the cursor last showed them; Esc or an empty Enter undoes the run.

#include <drawkit.h>

class CCmdDynScl final : public CEditCmd {
public:
    CCmdDynScl();

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdGPoint3(MSGP) override;
    void* OnAbort(MSGP) override;
    // The copies brought to the scale of the cursor at q.
    void ScaleTo(const GPOINT3D& q);

    double dScaleDone = 0.0;     // the scale the copies stand at; 0 while unscaled
    GPOINT3D ptBase{};
};

IMObject* StartCmdDynScl();
