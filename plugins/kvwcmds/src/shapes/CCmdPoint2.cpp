#include "shapes/CCmdPoint2.h"

#include "base/KvwCmdsText.h"
#include "shapes/ShapeSteps.h"

namespace {

constexpr uint32_t kPointPrompts[] = {
    14,   // a point
};

// The point is set through its own setter by the command itself.
//                              kind         points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kPointRow{OBJKIND_POINT2, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kPointPrompts};
constexpr DrawCmdMoving kPointMoving{u"point", 0, DrawCmdEnd::BySetter};

}  // namespace

CCmdPoint2::CCmdPoint2() : CDrawCmd(kPointRow, &kPointMoving) {}

// A flat cross-hair, nothing else.
void* CCmdPoint2::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (m && m->engine && m->point)
        m->engine->Msg(MSG_GPXHCsr2, m->point);
    return IM_RTN_NOTHING;
}

// Every point is checked, marked and made on its own; it takes the
// document's current properties.
void CCmdPoint2::OnPoint(const GPOINT2D& p)
{
    IMObject* point = MakeFirst();
    if (!point)
        return;   // the command has ended
    SetMovingPoint(p);
    point->Msg(MSG_EntSetProps, nullptr);
    HandOver();
    state = 0;
    Ask(false);
}

IMObject* StartCmdPoint2()
{
    return StartDrawCmd<CCmdPoint2>();
}
