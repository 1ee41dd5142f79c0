/*
 * Builds ARC3D arcs through CDrawCmd's point states. OnPoint moves the state from 0 to 3: it makes
 * the arc at the centre, orients it toward the normal point, takes the radius and start angle from
 * the third point and the sweep from the fourth, then hands the arc over and starts again at 0.
 * OnCmdDrawCsr shows the same state on the cursor. Both handlers read ptCenter, qOrient,
 * dStartAngle and hLine, which state 0 of OnPoint must set before the later states have anything
 * to draw.
 */
#include "space/CCmdArc3d.h"

#include "base/KvwCmdsText.h"
#include "shapes/ShapeSteps.h"
#include "space/SpaceSteps.h"

namespace {

constexpr uint32_t kArc3dPrompts[] = {
    3,    // the centre
    15,   // the normal direction
    10,   // the start point
    11,   // the end point
};

//                              kind       points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kArc3dRow{OBJKIND_ARC3, MDT_PT3, u"$REQPT3", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kArc3dPrompts};
constexpr DrawCmdMoving kArc3dMoving{u"center", 0, DrawCmdEnd::BySetter};

// The dot product, used both as normal·direction and as normal·point.
double PlaneDot(const GPOINT3D& a, const GPOINT3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

CCmdArc3d::CCmdArc3d() : CDrawCmd(kArc3dRow, &kArc3dMoving) {}

CCmdArc3d::~CCmdArc3d()
{
    shapes::DropRubberLine(&hLine);
}

// The plane is the arc's own, through its centre.
bool CCmdArc3d::OnPlane(IMObject* view, const GPOINT3D& v, GPOINT3D* q) const
{
    // The plane is n·x + d = 0 with d = -n·centre, and the sight line is v + t·f. With n=(0,0,1),
    // centre z=2 (d=-2), v=(1,1,5) and f=(0,0,-1): n·v=5, across=-1, t=-(5-2)/-1=3, so q=(1,1,2).
    const auto* rec = view ? static_cast<const GVIEW*>(view->Msg(MSG_ViewGetRecord, nullptr)) : nullptr;
    if (!rec)
        return false;
    // The arc's normal under its orientation. The sign does not matter, since n and -n give the
    // same plane.
    GPOINT3D n{0.0, 0.0, -1.0};
    QRot(&qOrient, &n);
    const GPOINT3D f{rec->fwdVector[0], rec->fwdVector[1], rec->fwdVector[2]};
    const double across = PlaneDot(n, f);
    // A sight line that runs along the plane never meets it. Only an exact zero is caught here.
    if (across == 0.0)
        return false;
    const double d = -PlaneDot(n, ptCenter);
    const double t = -(PlaneDot(n, v) + d) / across;
    *q = {v.x + t * f.x, v.y + t * f.y, v.z + t * f.z};
    return true;
}

void* CCmdArc3d::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    const GPOINT3D v = *m->point;
    // Until the arc exists, only the crosshair is drawn.
    if (state == 0 || !Made()) {
        if (m->engine)
            m->engine->Msg(MSG_GPXHCsr3, m->point);
        return IM_RTN_NOTHING;
    }
    switch (state) {
    case 1:
        if (hLine) {
            DrawCmdSetPoint(hLine, 0, v);
            DrawCmdDrawNow(m->view, hLine);
        }
        break;
    case 2: {
        // The radius follows the cursor as a preview. The rubber line's end goes onto the plane
        // only when OnPlane succeeds, and otherwise keeps its last point.
        dRadius = Dist2Pts3(&v, &ptCenter);
        shapes::SetValue(Made(), MSG_EntSetRadius, 0, dRadius);
        GPOINT3D q{};
        if (hLine && OnPlane(m->view, v, &q))
            DrawCmdSetPoint(hLine, 0, q);
        shapes::DrawPair(m->view, Made(), hLine);
        break;
    }
    case 3:
        // The sweep is the difference between the cursor's and the start's x-y angles seen from
        // the centre, normalised by ANorm.
        shapes::SetValue(Made(), MSG_EntSetSweep, 0, ANorm(Angle(ptCenter.x, ptCenter.y, v.x, v.y) - dStartAngle));
        shapes::DrawPair(m->view, Made(), hLine);
        break;
    }
    return IM_RTN_NOTHING;
}

void CCmdArc3d::OnPoint(const GPOINT3D& p)
{
    switch (state) {
    case 0: {
        IMObject* a = MakeFirst();
        if (!a)
            return;   // the command has ended
        // A full sweep shows the new arc as a whole circle while the normal and radius are asked.
        shapes::SetValue(a, MSG_EntSetSweep, 0, shapes::kTwoPi);
        ptCenter = p;
        SetMovingPoint(p);
        hLine = shapes::MakeRubberLine(pgp[hCmdDoc], OBJKIND_LINE3, p);
        state = 1;
        Ask(false);
        return;
    }
    case 1:
        if (!space::OrientationToward(ptCenter, p, &qOrient)) {
            Ask(false);   // no direction: the normal point again
            return;
        }
        shapes::SetOrientation(Made(), qOrient);
        state = 2;
        Ask(false);
        return;
    case 2:
        dRadius = Dist2Pts3(&p, &ptCenter);
        shapes::SetValue(Made(), MSG_EntSetRadius, 0, dRadius);
        // The radius uses the distance in space, but the start angle uses only x and y.
        dStartAngle = Angle(ptCenter.x, ptCenter.y, p.x, p.y);
        shapes::SetValue(Made(), MSG_EntSetStart, 0, dStartAngle);
        state = 3;
        Ask(false);
        return;
    case 3:
        // The cursor is erased before the rubber line goes and the arc is handed over.
        if (IMObject* doc = Doc())
            doc->Msg(MSG_DocEraseCursor, MsgParm(1));
        shapes::DropRubberLine(&hLine);
        shapes::SetValue(Made(), MSG_EntSetSweep, 0, ANorm(Angle(ptCenter.x, ptCenter.y, p.x, p.y) - dStartAngle));
        HandOver();
        // Back to state 0, so the next point starts a new arc.
        state = 0;
        Ask(false);
        return;
    }
}

IMObject* StartCmdArc3d()
{
    return StartDrawCmd<CCmdArc3d>();
}
