#include "circle/CCmdCir2.h"

#include "base/KvwCmdsText.h"
#include "circle/CircleSteps.h"

namespace {

constexpr uint32_t kCir2Prompts[] = {
    4,   // the first end of the diameter
    4,   // the second end
};

// The centre and radius are set by the command's own handlers, so the
// command has no moving point for the base to move.
//                             kind       points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kCir2Row{OBJKIND_CIRCLE2, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kCir2Prompts};

}  // namespace

CCmdCir2::CCmdCir2() : CDrawCmd(kCir2Row) {}

// The cursor is moved onto the drawing plane first.
void* CCmdCir2::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    GPOINT2D v{};
    if (!circle::CursorAt(m, true, &v))
        return IM_RTN_NOTHING;
    if (state == 0 || !Made()) {
        circle::CrossHair(m);
        return IM_RTN_NOTHING;
    }
    circle::SetOnDiameter(Made(), ptFirst, v);
    DrawCmdDrawNow(m->view, Made());
    return IM_RTN_NOTHING;
}

void CCmdCir2::OnPoint(const GPOINT2D& p)
{
    switch (state) {
    case 0: OnFirstEnd(p); break;
    case 1: OnSecondEnd(p); break;
    }
}

void CCmdCir2::OnFirstEnd(const GPOINT2D& p)
{
    if (!MakeFirst())
        return;   // the command has ended
    ptFirst = p;
    state = 1;
    Ask(false);
}

// The circle is finished; the next one starts with a new first end, a new
// container check and a new undo step.
void CCmdCir2::OnSecondEnd(const GPOINT2D& p)
{
    circle::SetOnDiameter(Made(), ptFirst, p);
    HandOver();
    state = 0;
    Ask(false);
}

IMObject* StartCmdCir2()
{
    return StartDrawCmd<CCmdCir2>();
}
