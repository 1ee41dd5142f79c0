#pragma once
// DYNSCL: the picked objects scale about a base point, live: at the base
// point each is replaced by a copy in its place, and at every cursor move
// the same copies are scaled about the base point so that they stand at
// the scale of the cursor: 1 plus the x distance from the base point (the
// z distance when that is zero), never below 0.01, so a cursor left of the
// base point neither collapses nor flips them. The final point leaves them
// as the cursor last showed them; Esc or an empty Enter undoes the run.

#include <drawkit.h>

class CCmdDynScl final : public CCmd {
public:
    CCmdDynScl();
    ~CCmdDynScl() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnRestore();
    void* OnDrawCsr(MSGP);
    void* OnSelected();
    void* OnPoint(MSGP);
    void* OnAbort();
    // The copies brought to the scale of the cursor at q.
    void ScaleTo(const GPOINT3D& q);

    IArray* aCopies = nullptr;   // the copies' pointers; the copies are the drawing's
    double dScaleDone = 0.0;     // the scale the copies stand at; 0 while unscaled
    GPOINT3D ptBase{};
    int32_t state = 0;           // 0 picking, 1 base point, 2 scaling
};

IMObject* StartCmdDynScl();
