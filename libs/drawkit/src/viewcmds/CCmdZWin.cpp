#include "viewcmds/CCmdZWin.h"

#include "viewcmds/ViewCmdStarts.h"

IMObject* StartCmdZWin()
{
    auto* cmd = new CCmdZWin();
    CmdMgrRunCmd(u"$REQWIN3");
    return cmd;
}

void* CCmdZWin::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdRestore: return OnRestore(kRscZWinPrompt);
    case MSG_CmdGWin3: return OnWindow(MPPTR);
    }
    return MSGFWDBASE(CCmdOnCanvas, MSGID);
}

void* CCmdZWin::OnWindow(MSGP)
{
    MPARMPTR(const GWIN3*, win);
    const viewcmds::ViewTarget t = Target();
    if (win && t.engine) {
        GEXT3 box{win->lo, win->hi};
        t.engine->Msg(MSG_GPZoomBox, &box);
        viewcmds::FinishViewChange(t.canvas);
    }
    Release();
    return IM_RTN_NOTHING;
}
