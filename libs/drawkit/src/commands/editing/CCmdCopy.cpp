#include "commands/editing/CCmdCopy.h"

#include <new>

#include "commands/editing/EditCmdSteps.h"

namespace {

constexpr uint32_t kRscPickToCopy = 482;   // "Pick entities to copy:"
constexpr uint32_t kRscCopyFrom = 483;     // "Copy from:"
constexpr uint32_t kRscCopyTo = 484;       // "Copy to:"
constexpr uint32_t kCopyPrompts[] = {kRscPickToCopy, kRscCopyFrom, kRscCopyTo};
// Each copy marks its own step: none is marked at the start.
const EditCmdRow kCopyRow{RscText, kCopyPrompts, u"$REQPICKSS", nullptr};

}  // namespace

CCmdCopy::CCmdCopy() : CCmdPlaceSet(kCopyRow) {}

void CCmdCopy::OnPoint(const GPOINT3D& p)
{
    if (state == PHASE_BASE) {
        m_base = p;
        if (m_sel)
            m_sel->SSCopyStart();
    } else if (state == PHASE_TARGET) {
        // The tracker publishes the transform for p before the copy uses it.
        if (m_tracker)
            m_tracker->DTSetPoint(&p);
        MarkUndo();
        if (m_sel)
            m_sel->SSCopyAll(Matrix());
    }
    AskTarget(true);
}

void CCmdCopy::DrawCursor(IGeoProc* engine, GPOINT3D* point)
{
    if (state == PHASE_BASE) {
        engine->Msg(MSG_GPXHCsr3, point);
    } else if (state == PHASE_TARGET) {
        if (m_sel)
            m_sel->SSDrawXform(engine, Matrix());
        DrawRubberBand(engine, point);
    }
}

void CCmdCopy::OnEarlyEnd()
{
    if (m_sel)
        m_sel->SSDeselectAll();
}

IMObject* StartCmdCopy()
{
    if (!editcmd::CurrentCanvas())
        return reinterpret_cast<IMObject*>(CMDSTART_INVALIDDOC);
    auto* cmd = new (std::nothrow) CCmdCopy();
    if (!cmd)
        return nullptr;
    CmdMgrRunCmd(u"$REQPICKSS");
    return cmd;
}
