#pragma once
// CIR3D: circles in space from a centre, a point whose direction from the
// centre is the normal of the circle's plane, and a point whose distance in
// space from the centre is the radius. A rubber line runs from the centre
// to the cursor while the normal is asked; a normal point on the centre is
// asked again. Each circle is an undo step of its own; the command goes on
// until Esc or an empty Enter.

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

class CCmdCir3d final : public CDrawCmd<GPOINT3D> {
public:
    CCmdCir3d();
    ~CCmdCir3d() override;

protected:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT3D& p) override;

private:
    GPOINT3D ptCenter{};
    IMObject* hLine = nullptr;   // the rubber line, the command's own
};

IMObject* StartCmdCir3d();
