// The view commands that act at once and make no command object: ZEXT,
// ZOUT, ZIN, ZOBJOVR over an object and ZSTD; and the registration of all
// view and pan commands.

#include "cmd/CmdSend.h"
#include "viewcmds/CCmdZObj.h"
#include "viewcmds/ViewCmdStarts.h"
#include "viewcmds/ViewTarget.h"

using cmdeng::SendSlot;
using viewcmds::CurrentTarget;
using viewcmds::ViewTarget;

namespace {

// ZoomBy multiplies the view's extent by these: 2.0 makes the view cover twice the width, height
// and depth (zoom out), 0.5 covers half (zoom in).
constexpr double kZoomOutFactor = 2.0;
constexpr double kZoomInFactor = 0.5;

IMObject* Status(uint32_t s) { return static_cast<IMObject*>(MRTNVAL(s)); }

// Scales the current view's width, height and depth about its centre.
IMObject* ZoomBy(double factor)
{
    const ViewTarget t = CurrentTarget();
    // A missing canvas or view counts as done, not as an error; only a view without an engine or a
    // view record is reported as an invalid document.
    if (!t.canvas || !t.view)
        return Status(CMDSTART_DONE);
    GVIEW* rec = t.engine ? t.engine->GPGetView() : nullptr;
    if (!rec)
        return Status(CMDSTART_INVALIDDOC);
    // Example: a 100 by 60 view with factor 2.0 becomes 200 by 120; the centre in the record is
    // left as it is, and the record is written back through GPSetView before the redraw.
    rec->width *= factor;
    rec->height *= factor;
    rec->depth *= factor;
    t.engine->GPSetView(rec);
    viewcmds::FinishViewChange(t.canvas);
    return Status(CMDSTART_DONE);
}

}  // namespace

IMObject* StartCmdZExt()
{
    const ViewTarget t = CurrentTarget();
    if (!t.canvas || !t.view)
        return Status(CMDSTART_DONE);
    GEXT3 box{};
    // The view fills box with the extents of its drawing; without an engine, or when the view
    // answers false, nothing is zoomed and an invalid document is reported.
    if (!t.engine || !MsgBool(t.view->Msg(MSG_ViewGetExtents, &box)))
        return Status(CMDSTART_INVALIDDOC);
    t.engine->Msg(MSG_GPZoomBox, &box);
    viewcmds::FinishViewChange(t.canvas);
    return Status(CMDSTART_DONE);
}

IMObject* StartCmdZOut() { return ZoomBy(kZoomOutFactor); }

IMObject* StartCmdZIn() { return ZoomBy(kZoomInFactor); }

IMObject* StartCmdZObjOvr()
{
    // The object in the hit slot; with none, ZOBJOVR falls back to the interactive ZOBJ command,
    // which waits for a press on an object.
    IMObject* hit = pgp[hHitEnt];
    if (!hit)
        return StartCmdZObj();
    const ViewTarget t = CurrentTarget();
    if (!t.canvas || !t.view)
        return Status(CMDSTART_DONE);
    if (!t.engine)
        return Status(CMDSTART_INVALIDDOC);
    viewcmds::FitToEntity(t, hit);
    return Status(CMDSTART_DONE);
}

IMObject* StartCmdZStd()
{
    const ViewTarget t = CurrentTarget();
    // Without a view there is nothing to reset, yet ZSTD still answers done.
    if (t.view)
        SendSlot(hDocMgr, MSG_DMgrStdViews, t.view);
    return Status(CMDSTART_DONE);
}

void RegisterViewCmds(IMObject* cmdMgr)
{
    // The numbers run 1 to 10 in table order; a table that CmdRowsInOrder rejects fails the build,
    // and every row is registered as an immediate command.
    static constexpr CmdRow kRows[] = {
        {1, u"ZWIN", &StartCmdZWin, false},
        {2, u"ZCEN", &StartCmdZCen, false},
        {3, u"DYNPAN", &StartCmdDynPan, false},
        {4, u"RTPAN", &StartCmdRTPan, false},
        {5, u"ZEXT", &StartCmdZExt, false},
        {6, u"ZIN", &StartCmdZIn, false},
        {7, u"ZOUT", &StartCmdZOut, false},
        {8, u"ZOBJ", &StartCmdZObj, false},
        {9, u"ZOBJOVR", &StartCmdZObjOvr, false},
        {10, u"ZSTD", &StartCmdZStd, false},
    };
    static_assert(CmdRowsInOrder(kRows));
    RegisterCmdRows(cmdMgr, kRows, kCmdImmediate);
}
