#pragma once
// What the commands that turn and scale picked objects keep alike beyond
// their base (CEditCmd): the values they remember for the life of the
// process and the turn in plan about a point.

#include <drawkit.h>

namespace xform {

// Degrees to radians and back with the program's value of pi.
constexpr double kPi = 3.141592654;

// The angle of the last ROTATE (radians) and the factor of the last SCALE:
// kept from one run to the next, never saved.
double& RememberedAngle();
double& RememberedFactor();

// The rotation in plan by angle a about (cx, cy).
TMATD TurnAbout(double cx, double cy, double a);

}  // namespace xform
