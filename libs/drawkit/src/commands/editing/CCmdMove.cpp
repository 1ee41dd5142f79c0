#include "commands/editing/CCmdMove.h"

#include "commands/editing/EditCmdSteps.h"

namespace {

constexpr uint32_t kRscMoveFrom = 410;   // "Move from point: "
constexpr uint32_t kRscMoveTo = 411;     // "Move to point: "
// While the set is picked the selection request shows its own prompt.
constexpr uint32_t kMovePrompts[] = {0, kRscMoveFrom, kRscMoveTo};
const EditCmdRow kMoveRow{RscText, kMovePrompts, u"$REQPICKSS", nullptr};

}  // namespace

CCmdMove::CCmdMove() : CCmdPlaceSet(kMoveRow) {}

void CCmdMove::OnPoint(const GPOINT3D& p)
{
    if (state == PHASE_BASE) {
        m_base = p;
        if (m_sel)
            m_sel->SSDragStart();   // the members fade while they follow the cursor
        AskTarget(false);
    } else if (state == PHASE_TARGET) {
        if (m_tracker)
            m_tracker->DTSetPoint(&p);
        if (m_sel)
            m_sel->SSMoveAll(Matrix());
        Release();   // MOVE has ended
    }
}

void CCmdMove::DrawCursor(IGeoProc* engine, GPOINT3D* point)
{
    engine->Msg(MSG_GPXHCsr3, point);
    if (state != PHASE_TARGET)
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
    RollbackUndo();
}

IMObject* StartCmdMove()
{
    if (!editcmd::CurrentCanvas())
        return reinterpret_cast<IMObject*>(CMDSTART_INVALIDDOC);
    return StartEditCmd<CCmdMove>();
}
