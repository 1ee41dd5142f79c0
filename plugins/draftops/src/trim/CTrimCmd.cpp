#include "trim/CTrimCmd.h"

#include "edit/EditSteps.h"

CTrimCmd::CTrimCmd(const EditCmdRow& row) : CEditCmd(row) {}

void* CTrimCmd::OnCmdSelSet(MSGP)
{
    // The set's reference comes with it: one this command does not take is
    // let go.
    if (auto* set = static_cast<ISelSet*>(MPPTR))
        set->Release();
    return IM_RTN_NOTHING;
}

void CTrimCmd::Finish()
{
    edit::Redraw(hDoc);
    Release();
}

void* CTrimCmd::OnAbort(VOIDP)
{
    if (Marked())
        RollbackUndo();
    OnEnding();
    Finish();
    return IM_RTN_NOTHING;
}

void* CTrimCmd::OnCmdBreak(VOIDP)
{
    OnEnding();
    Finish();
    return IM_RTN_NOTHING;
}

void* CTrimCmd::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (m && m->engine && m->point)
        m->engine->Msg(MSG_GPXHCsr2, m->point);
    return IM_RTN_NOTHING;
}

// The point of the click is read now, while it is the pick's.
void* CTrimCmd::OnCmdEnt(MSGP)
{
    auto* object = static_cast<IMObject*>(MPPTR);
    if (!object)
        return Msg(MSG_CmdAbort, nullptr);
    OnPicked(object, edit::PickPoint());
    return IM_RTN_NOTHING;
}
