#include "circle/CCmdCirD.h"

#include "base/KvwCmdsText.h"
#include "circle/CircleSteps.h"

namespace {

constexpr uint32_t kCirDPrompts[] = {
    5,   // the diameter
    3,   // a centre
};

// The first request is the diameter; the centres are asked by the command.
//                             kind       points   request      undo mark                   texts         prompts
constexpr DrawCmdRow kCirDRow{OBJKIND_CIRCLE2, MDT_PT2, u"$REQDIST", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kCirDPrompts};

}  // namespace

CCmdCirD::CCmdCirD() : CCmdCirR(kCirDRow, 0.5) {}

IMObject* StartCmdCirD()
{
    return StartDrawCmd<CCmdCirD>();
}
