/*
 * TRIM in two steps. A pick in state 0 chooses the object and where it was picked, then a point in
 * state 1 gives the cut. Both positions become parameters on the object, the side holding the pick
 * stays, and the command then ends either way.
 */
#include "trim/CCmdTrim.h"

#include <new>

#include "edit/EditSteps.h"
#include "edit/EditTexts.h"

IMObject* StartCmdTrim()
{
    auto* cmd = new (std::nothrow) CCmdTrim();
    if (!cmd)
        return nullptr;
    DrawCmdRequest(u"$REQPICK1", false);
    return cmd;
}

namespace {

constexpr uint32_t kTrimPrompts[] = {edit::kTextEntityToTrim, edit::kTextTrimToPoint};
const EditCmdRow kTrimRow{RscText, kTrimPrompts, nullptr, nullptr};

}  // namespace

CCmdTrim::CCmdTrim() : CTrimCmd(kTrimRow) {}

void CCmdTrim::OnPicked(IMObject* object, const GPOINT3D& at)
{
    // A further pick while the point is awaited is ignored.
    if (state != 0)
        return;
    m_object = object;
    m_pick = at;
    state = 1;
    DrawCmdRequest(u"$REQPT3", false);
}

// The point lives in the request that is ending: it is copied here.
void* CCmdTrim::OnCmdGPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, given);
    if (!given || state != 1)
        return IM_RTN_NOTHING;
    m_trimPt = *given;
    double p = 0.0, c = 0.0;
    // If either position has no parameter on the object, no undo step is marked and nothing
    // changes.
    if (edit::ParamOf(m_object, m_pick, &p) && edit::ParamOf(m_object, m_trimPt, &c)) {
        MarkUndo();
        edit::KeepPickedSide(m_object, c, p);
    }
    Finish();
    return IM_RTN_NOTHING;
}
