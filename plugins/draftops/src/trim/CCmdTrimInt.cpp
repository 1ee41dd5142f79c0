/*
 * TRIMINT: the first pick chooses one object and moves to state 1, and the second chooses the
 * other and ends the command. Their crossing nearest the first pick is found, and each object is
 * cut there, keeping its picked side, in one undo step.
 */
#include "trim/CCmdTrimInt.h"

#include <new>

#include "edit/EditSteps.h"
#include "edit/EditTexts.h"

namespace {


// One of the two objects cut back to the crossing, keeping its picked side.
void CutBack(IMObject* object, const GPOINT3D& crossing, const GPOINT3D& pick)
{
    double c = 0.0, p = 0.0;
    // A position without a parameter leaves this object as it is; the other object is still tried.
    if (edit::ParamOf(object, crossing, &c) && edit::ParamOf(object, pick, &p))
        edit::KeepPickedSide(object, c, p);
}

}  // namespace

IMObject* StartCmdTrimInt()
{
    auto* cmd = new (std::nothrow) CCmdTrimInt();
    if (!cmd)
        return nullptr;
    DrawCmdRequest(u"$REQPICK1", false);
    return cmd;
}

namespace {

constexpr uint32_t kTrimIntPrompts[] = {edit::kTextTrimToIntOf, edit::kTextTrimToIntWith};
const EditCmdRow kTrimIntRow{RscText, kTrimIntPrompts, nullptr, nullptr};

}  // namespace

CCmdTrimInt::CCmdTrimInt() : CTrimCmd(kTrimIntRow) {}

void CCmdTrimInt::OnPicked(IMObject* object, const GPOINT3D& at)
{
    if (state == 0) {
        m_first = object;
        m_pick1 = at;
        state = 1;
        DrawCmdRequest(u"$REQPICK1", false);
        return;
    }
    m_second = object;
    m_pick2 = at;
    // With no crossing, neither object changes and no undo step is marked, but the command still
    // ends.
    if (edit::Crossing(m_first, m_second, m_pick1, &m_crossing)) {
        MarkUndo();
        CutBack(m_first, m_crossing, m_pick1);
        CutBack(m_second, m_crossing, m_pick2);
    }
    Finish();
}
