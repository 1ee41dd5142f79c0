#include "breaks/CCmdSplit.h"

#include "edit/EditSteps.h"
#include "edit/EditTexts.h"

namespace {

// States: 0 the object, 1 the split point.
constexpr uint32_t kSplitPrompts[] = {edit::kTextEntityToSplit, edit::kTextSplitAtPoint};
const EditCmdRow kSplitRow{RscText, kSplitPrompts, u"$REQPICK1", nullptr};

}  // namespace

IMObject* StartCmdSplit()
{
    return StartEditCmd<CCmdSplit>();
}

CCmdSplit::CCmdSplit() : CEditCmd(kSplitRow) {}

// An empty Enter at the point takes the pick point; anywhere else, and Esc
// (which a point request hands on as a break), it ends the command as an
// abort does.
void* CCmdSplit::OnCmdBreak(VOIDP)
{
    if (state != 1 || !edit::LineEntered())
        return Msg(MSG_CmdAbort, nullptr);
    GPOINT3D at = m_pick;
    return Msg(MSG_CmdGPoint3, &at);
}

void* CCmdSplit::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (m && m->engine && m->point)
        m->engine->Msg(MSG_GPXHCsr2, m->point);
    return IM_RTN_NOTHING;
}

void* CCmdSplit::OnCmdEnt(MSGP)
{
    auto* object = static_cast<IMObject*>(MPPTR);
    if (!object || state != 0)
        return Msg(MSG_CmdAbort, nullptr);
    m_object = object;
    m_pick = edit::PickPoint();
    state = 1;
    DrawCmdRequest(u"$REQPT3", false);
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdSplit::OnCmdGPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, given);
    if (given && state == 1)
        SplitAt(*given);
    Release();   // the command has ended, split or not
    return IM_RTN_NOTHING;
}

void CCmdSplit::SplitAt(const GPOINT3D& q)
{
    double t = 0.0;
    if (!edit::ParamOf(m_object, q, &t))
        return;
    auto* pair = static_cast<IMObject**>(m_object->Msg(MSG_EntSplitAt, &t));
    if (!pair)
        return;
    IMObject* first = pair[0];
    IMObject* second = pair[1];
    m_object->Msg(MSG_DbSetEdited, MsgParm(0));
    m_object->Msg(MSG_DbErase, MsgParm(1));
    auto* doc = static_cast<IMObject*>(m_object->Msg(MSG_EntGetDoc, nullptr));
    if (!doc)
        return;
    MSGS_DocDrawEnt draw{m_object, 0};
    doc->Msg(MSG_DocDrawEnt, &draw);
    for (IMObject* piece : {first, second}) {
        if (!piece)
            continue;
        draw.entity = piece;
        doc->Msg(MSG_DocDrawEnt, &draw);
    }
    doc->Msg(MSG_DocRefreshViews, nullptr);
}
