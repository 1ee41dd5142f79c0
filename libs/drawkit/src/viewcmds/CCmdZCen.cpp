/*
 * ZCEN makes its command object, then starts $REQPT3 and takes the point it answers with in
 * OnCmdGPoint3, centring the current view there; while it waits, a cross cursor is drawn at the
 * point.
 */
#include "viewcmds/CCmdZCen.h"

#include "viewcmds/ViewCmdStarts.h"

IMObject* StartCmdZCen()
{
    auto* cmd = new CCmdZCen();
    CmdMgrRunCmd(u"$REQPT3");
    return cmd;
}

void* CCmdZCen::OnCmdRestore(VOIDP)
{
    return OnRestore(kRscZCenPrompt);
}

void* CCmdZCen::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (m && m->engine && m->point)
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    return IM_RTN_NOTHING;
}

void* CCmdZCen::OnCmdGPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, pt);
    const viewcmds::ViewTarget t = Target();
    if (pt && t.engine) {
        GPOINT3D centre = *pt;
        t.engine->Msg(MSG_GPSetCentre, &centre);
        viewcmds::FinishViewChange(t.canvas);
    }
    // Release runs even without a point or an engine, so one answer always ends the command.
    Release();
    return IM_RTN_NOTHING;
}
