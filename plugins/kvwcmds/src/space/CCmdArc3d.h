#pragma once
// ARC3D: arcs in space from a centre, a normal point (as CIR3D), a start
// point, whose distance in space from the centre is the radius, and an end
// point; the start and end directions are those of the points' x and y
// seen from the centre, taken as angles in the arc's own plane. While the
// start point is asked the rubber line follows where the line of sight
// through the cursor meets the arc's plane. Each arc is an undo step of its
// own; the command goes on until Esc or an empty Enter.

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

class CCmdArc3d final : public CDrawCmd<GPOINT3D> {
public:
    CCmdArc3d();
    ~CCmdArc3d() override;

protected:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT3D& p) override;

private:
    // Where the line of sight through v meets the arc's plane through the
    // centre; false when the view gives no line of sight or it runs along
    // the plane.
    bool OnPlane(IMObject* view, const GPOINT3D& v, GPOINT3D* q) const;

    GPOINT3D ptCenter{};
    double dRadius = 0.0;
    double dStartAngle = 0.0;
    QROT qOrient{1.0, 0.0, 0.0, 0.0};
    IMObject* hLine = nullptr;   // the rubber line, the command's own
};

IMObject* StartCmdArc3d();
