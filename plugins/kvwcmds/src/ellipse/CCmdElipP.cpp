/*
 * Draws full ellipses in three clicks on the shared CEllipseCmd steps: a centre, an axis end, then
 * a point that fixes the ratio. OnPoint and OnCmdDrawCsr switch on the same states. dRadius and
 * dRotation track the major axis, and ptSecond keeps its end for the ratio step.
 */
#include "ellipse/CCmdElipP.h"

#include <drawkit/cmd/CmdStarts.h>
#include "base/KvwCmdsText.h"
#include "shapes/ShapeSteps.h"

namespace {

constexpr uint32_t kElipPPrompts[] = {
    3,    // the centre
    12,   // the end of the major axis
    13,   // a point on the ellipse
};

//                              kind       points   request     undo mark             texts         prompts
constexpr DrawCmdRow kElipPRow{OBJKIND_ELLIPSE2, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtStart, &KvwCmdsText, kElipPPrompts};

}  // namespace

CCmdElipP::CCmdElipP(IMObject* doc) : CEllipseCmd(kElipPRow, doc) {}

void* CCmdElipP::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    GPOINT2D v{};
    if (!Cursor(m, &v) || !Made())
        return IM_RTN_NOTHING;
    if (state == 1) {
        // Grow's radius and direction are kept only for the preview; the click works both out
        // again.
        dRadius = Grow(m, v, &dRotation);
    } else if (state == 2) {
        GELIP2D e{};
        // A scratch ellipse: only its ratio reaches the object, because the radius and rotation
        // were set at the click.
        Calc3PtElip2(&ptCenter, &ptSecond, &v, &e);
        shapes::SetValue(Made(), MSG_EntSetRadius2, 0, e.ratio);
        DrawCmdDrawNow(m->view, Made());
    }
    return IM_RTN_NOTHING;
}

void CCmdElipP::OnPoint(const GPOINT2D& p)
{
    switch (state) {
    case 0: OnCentre(p, false); return;
    case 1:
        // A point on the centre is asked for again, and the state stays 1.
        if (!TakeAxisEnd(p))
            return;
        dRadius = Dist2Pts(&p, &ptCenter);
        shapes::SetValue(Made(), MSG_EntSetRadius, 0, dRadius);
        dRotation = Angle(ptCenter.x, ptCenter.y, p.x, p.y);
        shapes::SetValue(Made(), MSG_EntSetStart, 0, dRotation);
        ptSecond = p;
        state = 2;
        Ask(false);
        return;
    case 2: {
        GELIP2D e{};
        Calc3PtElip2(&ptCenter, &ptSecond, &p, &e);
        shapes::SetValue(Made(), MSG_EntSetRadius2, 0, e.ratio);
        Finish();
        return;
    }
    }
}

IMObject* StartCmdElipP()
{
    IMObject* doc = EllipseDocument(OBJKIND_ELLIPSE2);
    return doc ? StartDrawCmd<CCmdElipP>(doc) : CmdStartStatus(CMDSTART_INVALIDDOC);
}
