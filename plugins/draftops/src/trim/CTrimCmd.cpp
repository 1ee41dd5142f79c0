#include "trim/CTrimCmd.h"

#include "edit/EditSteps.h"

CTrimCmd::CTrimCmd(uint32_t prompt0, uint32_t prompt1) : CCmd(CMDTYPE_NORMAL), m_prompt{prompt0, prompt1}
{
    fRepeatable = 1;
}

void* CTrimCmd::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdRestore: return OnRestore();
    case MSG_CmdAbort: return OnAbort();
    case MSG_CmdBreak: return OnBreak();
    case MSG_CmdDrawCsr: return OnDrawCsr(MPPTR);
    case MSG_CmdEnt: return OnEnt(MPPTR);
    case MSG_CmdGPoint3: return OnPoint3(MPPTR);
    case MSG_CmdDist: return OnDist(MPPTR);
    case MSG_CmdSelSet: return OnSelSet(MPPTR);
    case MSG_CmdGetPickPrompt: return OnPickPrompt(MPPTR);
    }
    if ((MSGID & MSGC_MASK) == MSGC_CMD)
        return MSGFWDBASE(CCmd, MSGID);
    return IM_RTN_NOTHING;
}

void* CTrimCmd::OnRestore()
{
    edit::Prompt(state == 0 || state == 1 ? m_prompt[state] : 0);
    return IM_RTN_NOTHING;
}

// A result this command does not take ends it as the base ends a command.
void* CTrimCmd::OnPoint3(MSGP)
{
    return MSGFWDBASE(CCmd, MSG_CmdGPoint3);
}

void* CTrimCmd::OnDist(MSGP)
{
    return MSGFWDBASE(CCmd, MSG_CmdDist);
}

void* CTrimCmd::OnSelSet(MSGP)
{
    // The set's reference comes with it: one this command does not take is
    // let go.
    if (auto* set = static_cast<ISelSet*>(MPPTR))
        set->Release();
    return IM_RTN_NOTHING;
}

void* CTrimCmd::OnPickPrompt(MSGP)
{
    return MSGFWDBASE(CCmd, MSG_CmdGetPickPrompt);
}

void CTrimCmd::MarkUndo()
{
    edit::MarkUndo();
    m_marked = true;
}

void CTrimCmd::Finish()
{
    edit::Redraw(hDoc);
    Release();
}

void* CTrimCmd::OnAbort()
{
    if (m_marked)
        edit::RollbackUndo();
    OnEnding();
    Finish();
    return IM_RTN_NOTHING;
}

void* CTrimCmd::OnBreak()
{
    OnEnding();
    Finish();
    return IM_RTN_NOTHING;
}

void* CTrimCmd::OnDrawCsr(MSGP)
{
    MPARMPTR(const MSGS_CmdDrawCsr*, m);
    if (m && m->engine && m->point)
        m->engine->Msg(MSG_GPXHCsr2, m->point);
    return IM_RTN_NOTHING;
}

// The point of the click is read now, while it is the pick's.
void* CTrimCmd::OnEnt(MSGP)
{
    auto* object = static_cast<IMObject*>(MPPTR);
    if (!object)
        return Msg(MSG_CmdAbort, nullptr);
    OnPicked(object, edit::PickPoint());
    return IM_RTN_NOTHING;
}
