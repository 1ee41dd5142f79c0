#include "ellipse/CCmdElipI.h"

#include <drawkit/cmd/CmdStarts.h>
#include "base/KvwCmdsText.h"
#include "shapes/ShapeSteps.h"

namespace {

constexpr uint32_t kElipIPrompts[] = {
    3,    // the centre
    26,   // the inclination
    27,   // the major radius
    28,   // the minor radius
};

//                              kind       points   request     undo mark             texts         prompts
constexpr DrawCmdRow kElipIRow{OBJKIND_ELLIPSE2, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtStart, &KvwCmdsText, kElipIPrompts};

}  // namespace

CCmdElipI::CCmdElipI(IMObject* doc) : CEllipseCmd(kElipIRow, doc) {}

void* CCmdElipI::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    GPOINT2D v{};
    if (!Cursor(m, &v) || !Made())
        return IM_RTN_NOTHING;
    if (state == 1) {
        double a = 0.0;
        Grow(m, v, &a);
    }
    return IM_RTN_NOTHING;
}

void CCmdElipI::OnPoint(const GPOINT2D& p)
{
    if (state == 0) {
        OnCentre(p, false);
        return;
    }
    if (state != 1 || !TakeAxisEnd(p))
        return;
    dRotation = Angle(ptCenter.x, ptCenter.y, p.x, p.y);
    shapes::SetValue(Made(), MSG_EntSetStart, 0, dRotation);
    state = 2;
    DrawCmdRequest(u"$REQDIST", false);
}

// The major radius, then the minor one; a radius that makes no ellipse
// (a major one not above 0, a negative minor one) is asked again.
void* CCmdElipI::OnCmdDist(MSGP)
{
    MPARMPTR(const double*, d);
    if (!d || !Made() || (state != 2 && state != 3))
        return IM_RTN_NOTHING;
    if (state == 2) {
        if (!(*d > 0.0)) {
            DrawCmdRequest(u"$REQDIST", false);
            return IM_RTN_NOTHING;
        }
        dRadius = *d;
        shapes::SetValue(Made(), MSG_EntSetRadius, 0, dRadius);
        state = 3;
        DrawCmdRequest(u"$REQDIST", false);
        return IM_RTN_NOTHING;
    }
    if (!(*d >= 0.0)) {
        DrawCmdRequest(u"$REQDIST", false);
        return IM_RTN_NOTHING;
    }
    shapes::SetValue(Made(), MSG_EntSetRadius2, 0, *d / dRadius);
    Finish();
    return IM_RTN_NOTHING;
}

IMObject* StartCmdElipI()
{
    IMObject* doc = EllipseDocument(OBJKIND_ELLIPSE2);
    return doc ? StartDrawCmd<CCmdElipI>(doc) : CmdStartStatus(CMDSTART_INVALIDDOC);
}
