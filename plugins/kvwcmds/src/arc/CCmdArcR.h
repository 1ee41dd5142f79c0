#pragma once
// ARCR: flat arcs from a centre, a radius given as a distance, a start
// direction and an end direction, counter-clockwise from the one to the
// other. The arc (a full circle until its start is known) and its radius
// line follow the cursor. Each arc is an undo step of its own; the command
// goes on at the next centre until Esc or an empty Enter. A negative radius
// is asked again.

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

class CCmdArcR final : public CDrawCmd<GPOINT2D> {
public:
    CCmdArcR();
    ~CCmdArcR() override;

protected:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;
    void* OnCmdDist(MSGP) override;

private:
    GPOINT2D ptCenter{};
    double dRadius = 0.0;
    double dStartAngle = 0.0;
    IMObject* hLine = nullptr;   // the rubber radius line, the command's own
};

IMObject* StartCmdArcR();
