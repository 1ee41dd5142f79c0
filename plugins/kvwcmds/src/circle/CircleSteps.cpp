/*
 * Writes a circle's centre and radius by key, derives them from a diameter or from three points,
 * and reads the cursor point for the circle commands.
 */
#include "circle/CircleSteps.h"

namespace circle {

void SetCenter(IMObject* cir, const GPOINT2D& c)
{
    DrawCmdSetField(cir, u"center", &c, MDT_PT2);
}

void SetRadius(IMObject* cir, double r)
{
    DrawCmdSetField(cir, u"radius", &r, MDT_DOUBLE);
}

void SetOnDiameter(IMObject* cir, const GPOINT2D& a, const GPOINT2D& b)
{
    // For a = (0,0) and b = (4,0), the radius is 2 and the point at parameter 0.5 gives the centre
    // (2,0).
    SetRadius(cir, Dist2Pts(&a, &b) * 0.5);
    const GLINE2D d{a, b};
    GPOINT2D mid{};
    T2PL2(&d, 0.5, &mid);
    SetCenter(cir, mid);
}

// The result of the three-point construction is unset when it fails: no
// field is written from it then.
bool SetThrough(IMObject* cir, const GPOINT2D& a, const GPOINT2D& b, const GPOINT2D& c)
{
    GCIR2D through{};
    if (!Calc3PtCir2(&a, &b, &c, &through))
        return false;
    SetRadius(cir, through.radius);
    SetCenter(cir, through.center);
    return true;
}

bool CursorAt(const MSGS_CmdDrawCsr* m, bool project, GPOINT2D* v)
{
    if (!m || !m->point)
        return false;
    // Without an engine, the point is taken as it comes even when project is set. The projected
    // point is read back from m->point.
    if (project && m->engine)
        m->engine->Msg(MSG_GPProjectXY, m->point);
    *v = {m->point->x, m->point->y};
    return true;
}

void CrossHair(const MSGS_CmdDrawCsr* m)
{
    if (m && m->engine && m->point)
        m->engine->Msg(MSG_GPXHCsr2, m->point);
}

}  // namespace circle
