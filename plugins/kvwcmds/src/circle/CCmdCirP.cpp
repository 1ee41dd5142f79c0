#include "circle/CCmdCirP.h"

#include "base/KvwCmdsText.h"
#include "circle/CircleSteps.h"

namespace {

constexpr uint32_t kCirPPrompts[] = {
    3,   // the centre
    4,   // a point on the circle
};

// The centre and radius are set by the command's own handlers.
//                             kind       points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kCirPRow{OBJKIND_CIRCLE2, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kCirPPrompts};

}  // namespace

CCmdCirP::CCmdCirP() : CDrawCmd(kCirPRow) {}

void* CCmdCirP::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    GPOINT2D v{};
    if (!circle::CursorAt(m, false, &v))
        return IM_RTN_NOTHING;
    if (state == 0 || !Made()) {
        circle::CrossHair(m);
        return IM_RTN_NOTHING;
    }
    circle::SetRadius(Made(), Dist2Pts(&v, &ptCenter));
    DrawCmdDrawNow(m->view, Made());
    return IM_RTN_NOTHING;
}

void CCmdCirP::OnPoint(const GPOINT2D& p)
{
    switch (state) {
    case 0: OnCenter(p); break;
    case 1: OnRing(p); break;
    }
}

void CCmdCirP::OnCenter(const GPOINT2D& p)
{
    IMObject* cir = MakeFirst();
    if (!cir)
        return;   // the command has ended
    circle::SetCenter(cir, p);
    ptCenter = p;
    state = 1;
    Ask(false);
}

// The circle through the point is handed over and the next one waits at
// the same centre, in the same undo step.
void CCmdCirP::OnRing(const GPOINT2D& p)
{
    circle::SetRadius(Made(), Dist2Pts(&p, &ptCenter));
    HandOver();
    IMObject* next = MakeNext();
    if (!next)
        return;   // the command has ended
    circle::SetCenter(next, ptCenter);
    Ask(false);
}

IMObject* StartCmdCirP()
{
    return StartDrawCmd<CCmdCirP>();
}
