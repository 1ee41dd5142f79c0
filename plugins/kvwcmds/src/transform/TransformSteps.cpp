/*
 * Keeps the last ROTATE angle and SCALE factor as function statics starting at 0 and 1, and builds
 * a plan turn about a point.
 */
#include "transform/TransformSteps.h"

namespace xform {

double& RememberedAngle()
{
    static double angle = 0.0;
    return angle;
}

double& RememberedFactor()
{
    static double factor = 1.0;
    return factor;
}

TMATD TurnAbout(double cx, double cy, double a)
{
    TMATD m;
    TMIdentity(&m);
    TMTran(&m, -cx, -cy, 0);
    TMRotXY(&m, a);
    TMTran(&m, cx, cy, 0);
    return m;
}

}  // namespace xform
