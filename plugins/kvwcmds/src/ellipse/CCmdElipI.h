#pragma once
// ELIPI: ellipses from a centre, a point in the direction of the major
// axis (its distance does not count) and the two radii given as distances.
// A major radius of 0 or less, or a negative minor radius, is asked again.

#include "ellipse/CEllipseCmd.h"

class CCmdElipI final : public CEllipseCmd {
public:
    explicit CCmdElipI(IMObject* doc);

protected:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;
    void* OnCmdDist(MSGP) override;

private:
    double dRotation = 0.0;
    double dRadius = 0.0;
};

IMObject* StartCmdElipI();
