#include "circle/CCmdCirR.h"

#include "base/KvwCmdsText.h"
#include "circle/CircleSteps.h"

namespace {

constexpr uint32_t kCirRPrompts[] = {
    6,   // the radius
    3,   // a centre
};

// The first request is the radius; the centres are asked by the command.
//                             kind       points   request      undo mark                   texts         prompts
constexpr DrawCmdRow kCirRRow{OBJKIND_CIRCLE2, MDT_PT2, u"$REQDIST", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kCirRPrompts};

}  // namespace

CCmdCirR::CCmdCirR() : CCmdCirR(kCirRRow, 1.0) {}

CCmdCirR::CCmdCirR(const DrawCmdRow& row, double toRadius) : CDrawCmd(row), m_toRadius(toRadius) {}

// The cursor is moved onto the drawing plane first; once the radius is
// known, the circle's centre follows it.
void* CCmdCirR::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    GPOINT2D v{};
    if (!circle::CursorAt(m, true, &v))
        return IM_RTN_NOTHING;
    circle::CrossHair(m);
    if (state == 0 || !Made())
        return IM_RTN_NOTHING;
    circle::SetCenter(Made(), v);
    DrawCmdDrawNow(m->view, Made());
    return IM_RTN_NOTHING;
}

// The radius (or diameter), once: the first circle of the run is made with
// it. A negative one (typed with a sign) makes no circle: it is asked again
// before anything is checked, marked or made.
void* CCmdCirR::OnCmdDist(MSGP)
{
    MPARMPTR(const double*, d);
    if (!d || state != 0)
        return IM_RTN_NOTHING;
    if (!(*d >= 0.0)) {
        DrawCmdRequest(u"$REQDIST", false);
        return IM_RTN_NOTHING;
    }
    IMObject* cir = MakeFirst();
    if (!cir)
        return IM_RTN_NOTHING;   // the command has ended
    dRadius = *d * m_toRadius;
    circle::SetRadius(cir, dRadius);
    state = 1;
    Msg(MSG_CmdRestoreCsr, nullptr);
    DrawCmdRequest(u"$REQPT2", false);
    return IM_RTN_NOTHING;
}

// A centre: the circle there is handed over and the next one of the same
// radius waits, in the same undo step.
void CCmdCirR::OnPoint(const GPOINT2D& p)
{
    if (state != 1)
        return;
    circle::SetRadius(Made(), dRadius);
    circle::SetCenter(Made(), p);
    HandOver();
    IMObject* next = MakeNext();
    if (!next)
        return;   // the command has ended
    circle::SetRadius(next, dRadius);
    DrawCmdRequest(u"$REQPT2", false);
}

IMObject* StartCmdCirR()
{
    return StartDrawCmd<CCmdCirR>();
}
