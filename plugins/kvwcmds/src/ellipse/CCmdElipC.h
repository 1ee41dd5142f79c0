#pragma once
// ELIPC: ellipses from a centre, the end of the major axis and a tilt
// angle: a circle of that radius seen tilted, whose ratio is the cosine of
// the angle (taken as a size, so that a tilt past a right angle shows the
// same ellipse as its supplement).

#include "ellipse/CEllipseCmd.h"

class CCmdElipC final : public CEllipseCmd {
public:
    explicit CCmdElipC(IMObject* doc);

protected:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;
    void* OnCmdBrng(MSGP) override;

private:
    double dRadius = 0.0;
    double dRotation = 0.0;
};

IMObject* StartCmdElipC();
