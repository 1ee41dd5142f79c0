#pragma once
// ARCS: flat arcs from a centre, a start point (which gives the radius and
// the start direction) and an end direction, counter-clockwise from the
// one to the other. The arc and its radius line follow the cursor. Each arc
// is an undo step of its own; the command goes on at the next centre until
// Esc or an empty Enter.

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

class CCmdArcS final : public CDrawCmd<GPOINT2D> {
public:
    CCmdArcS();
    ~CCmdArcS() override;

protected:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;

private:
    GPOINT2D ptCenter{};
    double dRadius = 0.0;
    double dStartAngle = 0.0;
    IMObject* hLine = nullptr;   // the rubber radius line, the command's own
};

IMObject* StartCmdArcS();
