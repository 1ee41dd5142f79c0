#pragma once
// ELIPP: ellipses from a centre, the end of the major axis and a point on
// the ellipse, whose distance from the axis over the major radius is the
// ratio (above 1 when it lies farther out than the axis end).

#include "ellipse/CEllipseCmd.h"

class CCmdElipP final : public CEllipseCmd {
public:
    explicit CCmdElipP(IMObject* doc);

protected:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;

private:
    GPOINT2D ptSecond{};
    double dRadius = 0.0;
    double dRotation = 0.0;
};

IMObject* StartCmdElipP();
