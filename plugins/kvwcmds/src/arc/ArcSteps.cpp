/*
 * Stateless helpers: each acts only on the arc or line handed in and returns what the caller
 * keeps.
 */
#include "arc/ArcSteps.h"

#include "shapes/ShapeSteps.h"

namespace arc {

IMObject* BeginAt(IMObject* arc, const GPOINT2D& c)
{
    shapes::SetValue(arc, MSG_EntSetSweep, 0, shapes::kTwoPi);
    DrawCmdSetPoint(arc, 0, c);
    return shapes::MakeRubberLine(pgp[hCmdDoc], OBJKIND_LINE2, {c.x, c.y, 0.0});
}

double FollowDirection(IMObject* line, const GPOINT2D& c, double r, const GPOINT2D& v)
{
    const double a = Angle(c.x, c.y, v.x, v.y);
    GPOINT2D end{};
    PConv2(c.x, c.y, a, r, &end);
    if (line)
        DrawCmdSetPoint(line, 1, end);
    return a;
}

double SweepTo(const GPOINT2D& c, double start, const GPOINT2D& v)
{
    // Start 3π/2 and direction π/2 give ANorm(−π) = π, a counter-clockwise sweep.
    return ANorm(Angle(c.x, c.y, v.x, v.y) - start);
}

}  // namespace arc
