#include "line/CCmdLine3.h"

#include <new>

#include "line/LineSteps.h"
#include "line/LineTexts.h"
#include "pattern/DrawCmdSteps.h"

CCmdLine3::CCmdLine3() : CCmd(CMDTYPE_NORMAL)
{
    fRepeatable = 1;
}

void* CCmdLine3::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdRestore: return OnCmdRestore();
    case MSG_CmdDrawCsr: return OnCmdDrawCsr(MPPTR);
    case MSG_CmdGetWorkEnt: return pgp[hCmdEnt];
    case MSG_CmdGPoint3: return OnPoint(MPPTR);
    }
    return MSGFWDBASE(CCmd, MSGID);
}

void* CCmdLine3::OnCmdRestore()
{
    DrawCmdPrompt(LinePromptText(state));
    return IM_RTN_NOTHING;
}

void* CCmdLine3::OnCmdDrawCsr(MSGP)
{
    MPARMPTR(MSGS_CmdDrawCsr*, m);
    LineDrawCursor(m, state, kLine3Shape);
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdLine3::OnPoint(MSGP)
{
    MPARMPTR(const GPOINT3D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT3D p = *given;
    if (state == 0)
        OnFirstPoint(p);
    else if (state == 1)
        OnNextPoint(p);
    return IM_RTN_NOTHING;
}

void CCmdLine3::OnFirstPoint(const GPOINT3D& p)
{
    if (DrawCmdRefusesKind(this, kLine3Shape.kind))
        return;   // the command has ended
    if (!LineStartAt(this, p))
        return;   // the command has ended
    state = 1;
    DrawCmdRequest(kLine3Shape.request, true);
}

// The end point goes through the line's own setter, which keeps its
// derived data in step.
void CCmdLine3::OnNextPoint(const GPOINT3D& q)
{
    if (IMObject* line = pgp[hCmdEnt]) {
        MSGS_EntSetValue end{};
        end.index = 1;
        end.pt3 = q;
        line->Msg(MSG_EntSetPoint3, &end);
        NewEntityAdded(reinterpret_cast<IEntity*>(line), true);
    }
    if (!LineStartAt(this, q))
        return;   // the command has ended
    DrawCmdRequest(kLine3Shape.request, true);
}

IMObject* StartCmdLine3()
{
    auto* cmd = new (std::nothrow) CCmdLine3();
    if (!cmd)
        return nullptr;
    DrawCmdMarkUndo();
    DrawCmdRequest(kLine3Shape.request, false);
    return cmd;
}
