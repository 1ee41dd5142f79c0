#include "ellipse/CCmdElipC.h"

#include <cmath>

#include <drawkit/cmd/CmdStarts.h>
#include "base/KvwCmdsText.h"
#include "shapes/ShapeSteps.h"

namespace {

constexpr uint32_t kElipCPrompts[] = {
    3,    // the centre
    12,   // the end of the major axis
    25,   // the tilt angle
};

//                              kind       points   request     undo mark             texts         prompts
constexpr DrawCmdRow kElipCRow{OBJKIND_ELLIPSE2, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtStart, &KvwCmdsText, kElipCPrompts};

}  // namespace

CCmdElipC::CCmdElipC(IMObject* doc) : CEllipseCmd(kElipCRow, doc) {}

void* CCmdElipC::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    GPOINT2D v{};
    if (!Cursor(m, &v) || !Made())
        return IM_RTN_NOTHING;
    if (state == 1)
        dRadius = Grow(m, v, &dRotation);
    return IM_RTN_NOTHING;
}

void CCmdElipC::OnPoint(const GPOINT2D& p)
{
    switch (state) {
    case 0: OnCentre(p, false); return;
    case 1:
        if (!TakeAxisEnd(p))
            return;
        dRadius = Dist2Pts(&p, &ptCenter);
        shapes::SetValue(Made(), MSG_EntSetRadius, 0, dRadius);
        dRotation = Angle(ptCenter.x, ptCenter.y, p.x, p.y);
        shapes::SetValue(Made(), MSG_EntSetStart, 0, dRotation);
        state = 2;
        DrawCmdRequest(u"$REQBRNG", false);
        return;
    }
}

// A circle tilted by b shows a minor radius of |cos b| times its radius.
void* CCmdElipC::OnCmdBrng(MSGP)
{
    MPARMPTR(const double*, b);
    if (!b || !Made() || state != 2)
        return IM_RTN_NOTHING;
    shapes::SetValue(Made(), MSG_EntSetRadius2, 0, std::fabs(std::cos(*b)));
    Finish();
    return IM_RTN_NOTHING;
}

IMObject* StartCmdElipC()
{
    IMObject* doc = EllipseDocument(OBJKIND_ELLIPSE2);
    return doc ? StartDrawCmd<CCmdElipC>(doc) : CmdStartStatus(CMDSTART_INVALIDDOC);
}
