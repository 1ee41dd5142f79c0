/*
 * Runs ARCS as a loop of three states: 0 takes the centre and makes the arc with its rubber line,
 * 1 takes the start point and 2 the end point. Between points the cursor handler reshapes the same
 * made arc and hLine: its radius in state 1 and its sweep in state 2. After the end point the arc
 * is handed over, the line is dropped and state returns to 0.
 */
#include "arc/CCmdArcS.h"

#include "arc/ArcSteps.h"
#include "base/KvwCmdsText.h"
#include "shapes/ShapeSteps.h"

namespace {

// One prompt per state, in state order.
constexpr uint32_t kArcSPrompts[] = {
    3,    // the centre
    10,   // the start point
    11,   // the end point
};

//                             kind       points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kArcSRow{OBJKIND_ARC2, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kArcSPrompts};

}  // namespace

CCmdArcS::CCmdArcS() : CDrawCmd(kArcSRow) {}

CCmdArcS::~CCmdArcS()
{
    shapes::DropRubberLine(&hLine);
}

// While the start point is asked, the full circle through the cursor; then
// the arc to the cursor's direction.
void* CCmdArcS::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    GPOINT2D v{};
    if (!shapes::FlatCursor(m, &v))
        return IM_RTN_NOTHING;
    if (state == 0 || !Made()) {
        if (m->engine)
            m->engine->Msg(MSG_GPXHCsr2, m->point);
        return IM_RTN_NOTHING;
    }
    if (state == 1) {
        // Centre (0,0) and cursor (3,4) give a radius of 5, so the circle passes through the
        // cursor.
        dRadius = Dist2Pts(&v, &ptCenter);
        shapes::SetValue(Made(), MSG_EntSetRadius, 0, dRadius);
        shapes::Changed(Made());
        // The angle is not kept: the start is fixed only by the point taken in state 1.
        arc::FollowDirection(hLine, ptCenter, dRadius, v);
    } else {
        const double a = arc::FollowDirection(hLine, ptCenter, dRadius, v);
        shapes::SetValue(Made(), MSG_EntSetSweep, 0, ANorm(a - dStartAngle));
        shapes::Changed(Made());
    }
    shapes::DrawPair(m->view, Made(), hLine);
    return IM_RTN_NOTHING;
}

void CCmdArcS::OnPoint(const GPOINT2D& p)
{
    switch (state) {
    case 0: {
        IMObject* a = MakeFirst();
        if (!a)
            return;   // the command has ended
        ptCenter = p;
        hLine = arc::BeginAt(a, p);
        state = 1;
        Ask(false);
        return;
    }
    case 1:
        // Radius and start both come from this point, so the arc begins exactly at it.
        dRadius = Dist2Pts(&p, &ptCenter);
        shapes::SetValue(Made(), MSG_EntSetRadius, 0, dRadius);
        dStartAngle = Angle(ptCenter.x, ptCenter.y, p.x, p.y);
        shapes::SetValue(Made(), MSG_EntSetStart, 0, dStartAngle);
        shapes::Changed(Made());
        state = 2;
        Ask(false);
        return;
    case 2:
        if (IMObject* doc = Doc())
            doc->Msg(MSG_DocEraseCursor, MsgParm(1));
        shapes::DropRubberLine(&hLine);
        shapes::SetValue(Made(), MSG_EntSetSweep, 0, arc::SweepTo(ptCenter, dStartAngle, p));
        HandOver();
        state = 0;
        Ask(false);
        return;
    }
}

IMObject* StartCmdArcS()
{
    return StartDrawCmd<CCmdArcS>();
}
