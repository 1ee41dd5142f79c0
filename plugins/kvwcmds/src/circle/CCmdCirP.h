#pragma once
// CIRP: concentric circles. The first point is the centre; every further
// point makes one more circle through it around that centre, which follows
// the cursor until the point is given. The cursor is taken as it comes,
// not moved onto the drawing plane. All circles of one run are one undo
// step; the command goes on until Esc or an empty Enter.

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

class CCmdCirP final : public CDrawCmd<GPOINT2D> {
public:
    CCmdCirP();

protected:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;

private:
    void OnCenter(const GPOINT2D& p);
    void OnRing(const GPOINT2D& p);

    GPOINT2D ptCenter{};
};

IMObject* StartCmdCirP();
