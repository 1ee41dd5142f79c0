#pragma once
// ELIPA: elliptical arcs from a centre, the end of the major axis, a point
// on the ellipse (which gives the ratio), a start direction and an end
// direction, counter-clockwise from the one to the other.

#include "ellipse/CEllipseCmd.h"

class CCmdElipA final : public CEllipseCmd {
public:
    explicit CCmdElipA(IMObject* doc);

protected:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;

private:
    void OnAxisEnd(const GPOINT2D& p);
    void OnRatioPoint(const GPOINT2D& p);
    // The point of the ellipse in the direction a.
    void AxisOnEllipse(double a);

    GPOINT2D ptSecond{};
    GELIP2D elip{};   // its radius and rotation are the arc's
    double dStartAngle = 0.0;
};

IMObject* StartCmdElipA();
