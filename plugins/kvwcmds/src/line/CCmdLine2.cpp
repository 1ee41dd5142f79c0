#include "line/CCmdLine2.h"

#include <new>

#include "line/LineTexts.h"
#include "pattern/DrawCmdSteps.h"

CCmdLine2::CCmdLine2() : CCmd(CMDTYPE_NORMAL)
{
    fRepeatable = 1;
}

void* CCmdLine2::Msg(MSGDISPATCH)
{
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
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    if (m->engine)
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    IMObject* line = pgp[hCmdEnt];
    if (state == 1 && line) {
        const GPOINT2D at{m->point->x, m->point->y};
        DrawCmdSetField(line, u"p2", &at, kFieldPoint2);
        DrawCmdDrawNow(m->view, line);
    }
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdLine2::OnPoint(MSGP)
{
    MPARMPTR(const GPOINT2D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT2D p = *given;
    if (state == 0)
        OnFirstPoint(p);
    else if (state == 1)
        OnNextPoint(p);
    return IM_RTN_NOTHING;
}

void CCmdLine2::OnFirstPoint(const GPOINT2D& p)
{
    if (DrawCmdRefusesKind(this, kKindLine2))
        return;   // the command has ended
    DrawCmdMarkUndo();
    if (!StartLineAt(p))
        return;   // the command has ended
    state = 1;
    DrawCmdRequest(u"$REQPT2", true);
}

void CCmdLine2::OnNextPoint(const GPOINT2D& q)
{
    if (IMObject* line = pgp[hCmdEnt]) {
        DrawCmdSetField(line, u"p2", &q, kFieldPoint2);
        NewEntityAdded(reinterpret_cast<IEntity*>(line), true);
    }
    if (!StartLineAt(q))
        return;   // the command has ended
    DrawCmdRequest(u"$REQPT2", true);
}

bool CCmdLine2::StartLineAt(const GPOINT2D& p)
{
    IMObject* line = DrawCmdMakeTemp(kKindLine2);
    if (!line) {
        DrawCmdCannotMake(this);
        return false;
    }
    DrawCmdSetField(line, u"p1", &p, kFieldPoint2);
    return true;
}

IMObject* StartCmdLine2()
{
    auto* cmd = new (std::nothrow) CCmdLine2();
    if (!cmd)
        return nullptr;
    DrawCmdRequest(u"$REQPT2", false);
    return cmd;
}
