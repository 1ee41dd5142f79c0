/*
 * ZWIN starts $REQWIN3. When a window reaches OnCmdGWin3, it zooms the current view's engine to
 * the box between the window's corners, redraws the canvas and ends.
 */
#include "viewcmds/CCmdZWin.h"

#include "viewcmds/ViewCmdStarts.h"

IMObject* StartCmdZWin()
{
    auto* cmd = new CCmdZWin();
    CmdMgrRunCmd(u"$REQWIN3");
    return cmd;
}

void* CCmdZWin::OnCmdRestore(VOIDP)
{
    return OnRestore(kRscZWinPrompt);
}

void* CCmdZWin::OnCmdGWin3(MSGP)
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
