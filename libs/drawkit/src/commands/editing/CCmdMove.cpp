#include "commands/editing/CCmdMove.h"

#include <new>

#include "commands/editing/EditCmdSteps.h"

namespace {

constexpr uint32_t kRscMoveFrom = 410;   // "Move from point: "
constexpr uint32_t kRscMoveTo = 411;     // "Move to point: "

}  // namespace

void CCmdMove::OnPoint(const GPOINT3D& p)
{
    if (m_phase == PHASE_BASE) {
        m_base = p;
        if (m_sel)
            m_sel->SSDragStart();   // the members fade while they follow the cursor
        AskTarget(false);
    } else if (m_phase == PHASE_TARGET) {
        if (m_tracker)
            m_tracker->DTSetPoint(&p);
        if (m_sel)
            m_sel->SSMoveAll(Matrix());
        Release();   // MOVE has ended
    }
}

uint32_t CCmdMove::PromptOf(uint32_t phase) const
{
    switch (phase) {
    case PHASE_BASE: return kRscMoveFrom;
    case PHASE_TARGET: return kRscMoveTo;
    default: return 0;   // the selection request shows its own
    }
}

void CCmdMove::DrawCursor(IGeoProc* engine, GPOINT3D* point)
{
    engine->Msg(MSG_GPXHCsr3, point);
    if (m_phase != PHASE_TARGET)
        return;
    if (m_sel)
        m_sel->SSDragDraw(engine, Matrix());
    DrawRubberBand(engine, point);
}

// Nothing may stay faded or half moved: the drag state ends and the step
// marked at the start is taken back.
void CCmdMove::OnEarlyEnd()
{
    if (m_sel)
        m_sel->SSDragEnd();
    editcmd::RollbackUndo();
}

IMObject* StartCmdMove()
{
    if (!editcmd::CurrentCanvas())
        return reinterpret_cast<IMObject*>(CMDSTART_INVALIDDOC);
    auto* cmd = new (std::nothrow) CCmdMove();
    if (!cmd)
        return nullptr;
    editcmd::MarkUndo();
    CmdMgrRunCmd(u"$REQPICKSS");
    return cmd;
}
