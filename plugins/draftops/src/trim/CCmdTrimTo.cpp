/*
 * TRIMTO: the first pick sets the boundary. Each later pick cuts that object back to its crossing
 * with the boundary nearest the pick, and then asks for another pick. The run goes on until the
 * base class ends it.
 */
#include "trim/CCmdTrimTo.h"

#include <new>

#include "edit/EditSteps.h"
#include "edit/EditTexts.h"

IMObject* StartCmdTrimTo()
{
    auto* cmd = new (std::nothrow) CCmdTrimTo();
    if (!cmd)
        return nullptr;
    DrawCmdRequest(u"$REQPICK1", false);
    return cmd;
}

namespace {

constexpr uint32_t kTrimToPrompts[] = {edit::kTextEntityToTrimTo, edit::kTextEntityToTrim};
const EditCmdRow kTrimToRow{RscText, kTrimToPrompts, nullptr, nullptr};

}  // namespace

CCmdTrimTo::CCmdTrimTo() : CTrimCmd(kTrimToRow) {}

void CCmdTrimTo::OnPicked(IMObject* object, const GPOINT3D& at)
{
    if (state == 0) {
        m_boundary = object;
        state = 1;
        DrawCmdRequest(u"$REQPICK1", false);
        return;
    }
    m_object = object;
    m_pick = at;
    double c = 0.0, p = 0.0;
    // No crossing, or no parameter for either point, leaves the object unchanged and marks no
    // step. The next pick is asked for all the same.
    if (edit::Crossing(m_object, m_boundary, m_pick, &m_crossing) &&
        edit::ParamOf(m_object, m_crossing, &c) && edit::ParamOf(m_object, m_pick, &p)) {
        MarkUndo();
        edit::KeepPickedSide(m_object, c, p);
        // Redrawn now, since the command keeps running and Finish does not come until the end.
        edit::Redraw(hDoc);
    }
    DrawCmdRequest(u"$REQPICK1", false);
}
