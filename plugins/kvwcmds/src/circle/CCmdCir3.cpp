#include "circle/CCmdCir3.h"

#include "base/KvwCmdsText.h"
#include "circle/CircleSteps.h"

namespace {

constexpr uint32_t kCir3Prompts[] = {
    7,   // the first point on the circle
    8,   // the second
    9,   // the third
};

// The centre and radius are set by the command's own handlers.
//                             kind       points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kCir3Row{OBJKIND_CIRCLE2, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kCir3Prompts};

}  // namespace

CCmdCir3::CCmdCir3() : CDrawCmd(kCir3Row) {}

// The cursor is moved onto the drawing plane first. Where the three points
// make no circle, the circle drawn is the last one there was.
void* CCmdCir3::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    GPOINT2D v{};
    if (!circle::CursorAt(m, true, &v))
        return IM_RTN_NOTHING;
    if (state == 0 || !Made()) {
        circle::CrossHair(m);
        return IM_RTN_NOTHING;
    }
    if (state == 1)
        circle::SetOnDiameter(Made(), ptFirst, v);
    else
        circle::SetThrough(Made(), ptFirst, ptSecond, v);
    DrawCmdDrawNow(m->view, Made());
    return IM_RTN_NOTHING;
}

void CCmdCir3::OnPoint(const GPOINT2D& p)
{
    switch (state) {
    case 0: OnFirstPoint(p); break;
    case 1: OnSecondPoint(p); break;
    case 2: OnThirdPoint(p); break;
    }
}

void CCmdCir3::OnFirstPoint(const GPOINT2D& p)
{
    if (!MakeFirst())
        return;   // the command has ended
    ptFirst = p;
    state = 1;
    Ask(false);
}

// The cursor is drawn again at once, still as the circle on the diameter.
void CCmdCir3::OnSecondPoint(const GPOINT2D& p)
{
    ptSecond = p;
    Msg(MSG_CmdRestoreCsr, nullptr);
    state = 2;
    Ask(false);
}

void CCmdCir3::OnThirdPoint(const GPOINT2D& p)
{
    if (!circle::SetThrough(Made(), ptFirst, ptSecond, p)) {
        Ask(false);   // no circle through these: the third point again
        return;
    }
    HandOver();
    state = 0;
    Ask(false);
}

IMObject* StartCmdCir3()
{
    return StartDrawCmd<CCmdCir3>();
}
