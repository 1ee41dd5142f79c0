/*
 * Builds CIR3D circles through CDrawCmd's point states. OnPoint makes the circle at the centre
 * with a rubber line, then orients it toward the normal point, then sets the radius, hands the
 * circle over, drops the line and returns to state 0. OnCmdDrawCsr draws the rubber line in state
 * 1 and resizes the circle live in state 2. The orientation is kept only locally, because the
 * cursor drawing never needs the plane.
 */
#include "space/CCmdCir3d.h"

#include "base/KvwCmdsText.h"
#include "shapes/ShapeSteps.h"
#include "space/SpaceSteps.h"

namespace {

constexpr uint32_t kCir3dPrompts[] = {
    3,    // the centre
    15,   // the normal direction
    4,    // a point on the circle
};

//                              kind       points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kCir3dRow{OBJKIND_CIRCLE3, MDT_PT3, u"$REQPT3", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kCir3dPrompts};
constexpr DrawCmdMoving kCir3dMoving{u"center", 0, DrawCmdEnd::BySetter};

}  // namespace

CCmdCir3d::CCmdCir3d() : CDrawCmd(kCir3dRow, &kCir3dMoving) {}

CCmdCir3d::~CCmdCir3d()
{
    shapes::DropRubberLine(&hLine);
}

// The cursor in space as it is, never moved onto a plane.
void* CCmdCir3d::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    const GPOINT3D v = *m->point;
    if (state == 0 || !Made()) {
        if (m->engine)
            m->engine->Msg(MSG_GPXHCsr3, m->point);
    } else if (state == 1) {
        if (hLine) {
            DrawCmdSetPoint(hLine, 0, v);
            DrawCmdDrawNow(m->view, hLine);
        }
    } else {
        // The radius follows the cursor's distance in space. A centre (0,0,0) and a cursor (3,4,0)
        // give 5.
        shapes::SetValue(Made(), MSG_EntSetRadius, 0, Dist2Pts3(&v, &ptCenter));
        DrawCmdDrawNow(m->view, Made());
    }
    return IM_RTN_NOTHING;
}

void CCmdCir3d::OnPoint(const GPOINT3D& p)
{
    switch (state) {
    case 0: {
        IMObject* cir = MakeFirst();
        if (!cir)
            return;   // the command has ended
        SetMovingPoint(p);
        ptCenter = p;
        state = 1;
        // The rubber line starts at the centre and is moved by OnCmdDrawCsr while the normal is
        // asked.
        hLine = shapes::MakeRubberLine(pgp[hCmdDoc], OBJKIND_LINE3, p);
        Ask(false);
        return;
    }
    case 1: {
        QROT q{};
        if (!space::OrientationToward(ptCenter, p, &q)) {
            Ask(false);   // no direction: the normal point again
            return;
        }
        shapes::SetOrientation(Made(), q);
        state = 2;
        Ask(false);
        return;
    }
    case 2:
        shapes::SetValue(Made(), MSG_EntSetRadius, 0, Dist2Pts3(&p, &ptCenter));
        // After the hand-over the state returns to 0 so that another circle can start.
        HandOver();
        state = 0;
        shapes::DropRubberLine(&hLine);
        Ask(false);
        return;
    }
}

IMObject* StartCmdCir3d()
{
    return StartDrawCmd<CCmdCir3d>();
}
