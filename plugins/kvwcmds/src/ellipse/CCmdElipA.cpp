/*
 * Draws elliptical arcs in five clicks on the shared CEllipseCmd steps. OnPoint moves the state on
 * each click and OnCmdDrawCsr previews that same state at the cursor, so the two switches must
 * change together. elip holds the ellipse the clicks build, ptSecond keeps the axis end for the
 * ratio step, and dStartAngle keeps the start direction for the sweep.
 */
#include "ellipse/CCmdElipA.h"

#include <drawkit/cmd/CmdStarts.h>
#include "base/KvwCmdsText.h"
#include "shapes/ShapeSteps.h"

namespace {

constexpr uint32_t kElipAPrompts[] = {
    3,    // the centre
    12,   // the end of the major axis
    13,   // a point on the ellipse
    10,   // the start point
    11,   // the end point
};

//                              kind       points   request     undo mark             texts         prompts
constexpr DrawCmdRow kElipARow{OBJKIND_ELLARC2, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtStart, &KvwCmdsText, kElipAPrompts};

}  // namespace

CCmdElipA::CCmdElipA(IMObject* doc) : CEllipseCmd(kElipARow, doc) {}

// The free end of the axis line is put on the ellipse in that direction, not at the cursor, so it
// marks where the arc starts or ends.
void CCmdElipA::AxisOnEllipse(double a)
{
    GPOINT2D on{};
    PtOnElip2(&elip, a, &on);
    AxisTo(on);
}

void* CCmdElipA::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    GPOINT2D v{};
    if (!Cursor(m, &v) || !Made())
        return IM_RTN_NOTHING;
    switch (state) {
    case 1: elip.radius = Grow(m, v, &elip.rotation); break;
    case 2:
        // This only previews the ratio; OnRatioPoint fills elip again from the clicked point.
        Calc3PtElip2(&ptCenter, &ptSecond, &v, &elip);
        shapes::SetValue(Made(), MSG_EntSetRadius2, 0, elip.ratio);
        DrawCmdDrawNow(m->view, Made());
        break;
    case 3:
        dStartAngle = Angle(ptCenter.x, ptCenter.y, v.x, v.y);
        AxisOnEllipse(dStartAngle);
        shapes::DrawPair(m->view, Made(), hLine);
        break;
    case 4: {
        const double s = ANorm(Angle(ptCenter.x, ptCenter.y, v.x, v.y) - dStartAngle);
        shapes::SetValue(Made(), MSG_EntSetSweep, 0, s);
        // The line's end is taken at start plus sweep, so it follows the arc's end as ANorm gives
        // it.
        AxisOnEllipse(ANorm(s + dStartAngle));
        shapes::DrawPair(m->view, Made(), hLine);
        break;
    }
    }
    return IM_RTN_NOTHING;
}

void CCmdElipA::OnAxisEnd(const GPOINT2D& p)
{
    if (!TakeAxisEnd(p))
        return;
    // A centre of (0,0) and p of (3,4) give a major radius of 5.
    elip.radius = Dist2Pts(&p, &ptCenter);
    shapes::SetValue(Made(), MSG_EntSetRadius, 0, elip.radius);
    elip.rotation = Angle(ptCenter.x, ptCenter.y, p.x, p.y);
    // For the arc kind, slot 1 of the start values takes the rotation, which leaves slot 0 for the
    // start angle set in state 3.
    shapes::SetValue(Made(), MSG_EntSetStart, 1, elip.rotation);
    ptSecond = p;
    state = 2;
    Ask(false);
}

void CCmdElipA::OnRatioPoint(const GPOINT2D& p)
{
    Calc3PtElip2(&ptCenter, &ptSecond, &p, &elip);
    shapes::SetValue(Made(), MSG_EntSetRadius2, 0, elip.ratio);
    // A fresh line is needed here because TakeAxisEnd dropped the first one.
    NewAxisLine();
    state = 3;
    Ask(false);
}

void CCmdElipA::OnPoint(const GPOINT2D& p)
{
    switch (state) {
    case 0: OnCentre(p, true); return;
    case 1: OnAxisEnd(p); return;
    case 2: OnRatioPoint(p); return;
    case 3:
        dStartAngle = Angle(ptCenter.x, ptCenter.y, p.x, p.y);
        shapes::SetValue(Made(), MSG_EntSetStart, 0, dStartAngle);
        state = 4;
        Ask(false);
        return;
    case 4:
        shapes::SetValue(Made(), MSG_EntSetSweep, 0, ANorm(Angle(ptCenter.x, ptCenter.y, p.x, p.y) - dStartAngle));
        Finish();
        return;
    }
}

IMObject* StartCmdElipA()
{
    IMObject* doc = EllipseDocument(OBJKIND_ELLARC2);
    return doc ? StartDrawCmd<CCmdElipA>(doc) : CmdStartStatus(CMDSTART_INVALIDDOC);
}
