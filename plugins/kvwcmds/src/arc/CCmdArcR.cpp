/*
 * Runs ARCR as a loop of four states: 0 takes the centre and makes the arc with its rubber line, 1
 * waits for the radius, which arrives only through OnCmdDist, 2 takes the start direction and 3
 * the end. Between points the cursor handler reshapes the same made arc and hLine. After the end
 * point the arc is handed over, the line is dropped and state returns to 0 for the next arc.
 */
#include "arc/CCmdArcR.h"

#include "arc/ArcSteps.h"
#include "base/KvwCmdsText.h"
#include "shapes/ShapeSteps.h"

namespace {

// One prompt per state, in state order.
constexpr uint32_t kArcRPrompts[] = {
    3,    // the centre
    6,    // the radius
    10,   // the start point
    11,   // the end point
};

//                             kind       points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kArcRRow{OBJKIND_ARC2, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kArcRPrompts};

}  // namespace

CCmdArcR::CCmdArcR() : CDrawCmd(kArcRRow) {}

CCmdArcR::~CCmdArcR()
{
    // Drops the line when the command ends partway through an arc.
    shapes::DropRubberLine(&hLine);
}

void* CCmdArcR::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    GPOINT2D v{};
    if (!shapes::FlatCursor(m, &v))
        return IM_RTN_NOTHING;
    if (state == 0 || !Made()) {
        if (m->engine)
            m->engine->Msg(MSG_GPXHCsr2, m->point);
        return IM_RTN_NOTHING;
    }
    if (state < 2)
        return IM_RTN_NOTHING;   // the distance request draws its own cursor
    const double a = arc::FollowDirection(hLine, ptCenter, dRadius, v);
    if (state == 3) {
        // The sweep follows the cursor: start π/2 and a cursor at angle 0 give ANorm(−π/2) = 3π/2.
        shapes::SetValue(Made(), MSG_EntSetSweep, 0, ANorm(a - dStartAngle));
        shapes::Changed(Made());
    }
    shapes::DrawPair(m->view, Made(), hLine);
    return IM_RTN_NOTHING;
}

// The radius: a negative one makes no arc and is asked again.
void* CCmdArcR::OnCmdDist(MSGP)
{
    MPARMPTR(const double*, d);
    if (!d || !Made())
        return IM_RTN_NOTHING;
    // Written as a negated test so that a NaN distance is asked again too.
    if (!(*d >= 0.0)) {
        DrawCmdRequest(u"$REQDIST", false);
        return IM_RTN_NOTHING;
    }
    dRadius = *d;
    shapes::SetValue(Made(), MSG_EntSetRadius, 0, dRadius);
    state = 2;
    Ask(false);
    return IM_RTN_NOTHING;
}

void CCmdArcR::OnPoint(const GPOINT2D& p)
{
    switch (state) {
    case 0: {
        IMObject* a = MakeFirst();
        if (!a)
            return;   // the command has ended
        ptCenter = p;
        hLine = arc::BeginAt(a, p);
        state = 1;
        DrawCmdRequest(u"$REQDIST", false);
        return;
    }
    case 2:
        dStartAngle = Angle(ptCenter.x, ptCenter.y, p.x, p.y);
        shapes::SetValue(Made(), MSG_EntSetStart, 0, dStartAngle);
        shapes::Changed(Made());
        state = 3;
        Ask(false);
        return;
    case 3:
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

IMObject* StartCmdArcR()
{
    return StartDrawCmd<CCmdArcR>();
}
