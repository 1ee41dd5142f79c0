/*
 * Drives the two-dimensional line chain through the host's messages. A point answer in state 0
 * opens a line and moves to state 1, and each later point finishes the open line and opens the
 * next one at the same place. Restore and cursor messages go to the shared line steps with the
 * state and kLine2Shape.
 */
#include "line/CCmdLine2.h"

#include <new>

#include "line/LineSteps.h"
#include "line/LineTexts.h"
#include "pattern/DrawCmdSteps.h"

CCmdLine2::CCmdLine2() : CCmd(CMDTYPE_NORMAL)
{
    fRepeatable = 1;
}

void* CCmdLine2::Msg(MSGDISPATCH)
{
    // Database-object messages skip CCmd and go straight to CDbObject.
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdRestore: return OnCmdRestore();
    case MSG_CmdDrawCsr: return OnCmdDrawCsr(MPPTR);
    case MSG_CmdGetWorkEnt: return pgp[hCmdEnt];
    case MSG_CmdGPoint2: return OnPoint(MPPTR);
    }
    return MSGFWDBASE(CCmd, MSGID);
}

void* CCmdLine2::OnCmdRestore()
{
    DrawCmdPrompt(LinePromptText(state));
    return IM_RTN_NOTHING;
}

void* CCmdLine2::OnCmdDrawCsr(MSGP)
{
    MPARMPTR(MSGS_CmdDrawCsr*, m);
    LineDrawCursor(m, state, kLine2Shape);
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdLine2::OnPoint(MSGP)
{
    MPARMPTR(const GPOINT2D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT2D p = *given;
    // States other than 0 and 1 take no point.
    if (state == 0)
        OnFirstPoint(p);
    else if (state == 1)
        OnNextPoint(p);
    return IM_RTN_NOTHING;
}

void CCmdLine2::OnFirstPoint(const GPOINT2D& p)
{
    if (DrawCmdRefusesKind(this, kLine2Shape.kind))
        return;   // the command has ended
    // The step is marked only after the kind check passes, so a refused kind leaves no step.
    DrawCmdMarkUndo();
    if (!LineStartAt(this, p))
        return;   // the command has ended
    state = 1;
    DrawCmdRequest(kLine2Shape.request, true);
}

void CCmdLine2::OnNextPoint(const GPOINT2D& q)
{
    if (IMObject* line = pgp[hCmdEnt]) {
        DrawCmdSetField(line, u"p2", &q, kFieldPoint2);
        // The closed line is handed over before LineStartAt makes the next one.
        NewEntityAdded(reinterpret_cast<IEntity*>(line), true);
    }
    if (!LineStartAt(this, q))
        return;   // the command has ended
    DrawCmdRequest(kLine2Shape.request, true);
}

IMObject* StartCmdLine2()
{
    auto* cmd = new (std::nothrow) CCmdLine2();
    if (!cmd)
        return nullptr;
    // Only this first request passes false; every later request passes true.
    DrawCmdRequest(kLine2Shape.request, false);
    return cmd;
}
