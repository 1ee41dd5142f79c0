#include "viewcmds/CCmdZCen.h"

#include "viewcmds/ViewCmdStarts.h"

IMObject* StartCmdZCen()
{
    auto* cmd = new CCmdZCen();
    CmdMgrRunCmd(u"$REQPT3");
    return cmd;
}

void* CCmdZCen::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdRestore: return OnRestore(kRscZCenPrompt);
    case MSG_CmdDrawCsr: return OnDrawCsr(MPPTR);
    case MSG_CmdGPoint3: return OnPoint(MPPTR);
    }
    return MSGFWDBASE(CCmdOnCanvas, MSGID);
}

void* CCmdZCen::OnDrawCsr(MSGP)
{
    MPARMPTR(MSGS_CmdDrawCsr*, m);
    if (m && m->engine && m->point)
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    return IM_RTN_NOTHING;
}

void* CCmdZCen::OnPoint(MSGP)
{
    MPARMPTR(const GPOINT3D*, pt);
    const viewcmds::ViewTarget t = Target();
    if (pt && t.engine) {
        GPOINT3D centre = *pt;
        t.engine->Msg(MSG_GPSetCentre, &centre);
        viewcmds::FinishViewChange(t.canvas);
    }
    Release();
    return IM_RTN_NOTHING;
}
