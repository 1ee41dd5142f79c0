/*
 * TRIML takes a distance in state 0 and one pick in state 1. The length is measured along the
 * picked object from one of its ends, and the object is cut at that point, keeping the pick's
 * side. Then the command ends.
 */
#include "trim/CCmdTrimLen.h"

#include <new>

#include "edit/EditSteps.h"
#include "edit/EditTexts.h"

IMObject* StartCmdTrimLength()
{
    auto* cmd = new (std::nothrow) CCmdTrimLen();
    if (!cmd)
        return nullptr;
    DrawCmdRequest(u"$REQDIST", false);
    return cmd;
}

namespace {

constexpr uint32_t kTrimLenPrompts[] = {edit::kTextTrimToLength, edit::kTextEntityToTrim};
const EditCmdRow kTrimLenRow{RscText, kTrimLenPrompts, nullptr, nullptr};

}  // namespace

CCmdTrimLen::CCmdTrimLen() : CTrimCmd(kTrimLenRow) {}

void* CCmdTrimLen::OnCmdDist(MSGP)
{
    MPARMPTR(const double*, given);
    // A distance that arrives after the length is already set is ignored.
    if (!given || state != 0)
        return IM_RTN_NOTHING;
    m_length = *given;
    state = 1;
    DrawCmdRequest(u"$REQPICK1", false);
    return IM_RTN_NOTHING;
}

void CCmdTrimLen::OnPicked(IMObject* object, const GPOINT3D& at)
{
    if (state != 1)
        return;
    m_object = object;
    m_pick = at;
    // The undo step is marked before any cut is tried.
    MarkUndo();
    double p = 0.0, c = 0.0;
    // A pick parameter above 0.5 measures the length from the end, otherwise from the start. For
    // example, p = 0.8 asks EGI_DIST_END for the point at m_length, and that point's parameter c
    // is where the cut falls.
    if (edit::ParamOf(m_object, m_pick, &p) &&
        edit::Ask(m_object, p > 0.5 ? EGI_DIST_END : EGI_DIST_START, &m_length, &m_atLength) &&
        edit::ParamOf(m_object, m_atLength, &c))
        edit::KeepPickedSide(m_object, c, p);
    Finish();
}
