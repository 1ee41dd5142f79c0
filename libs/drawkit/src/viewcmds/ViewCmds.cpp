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

constexpr double kZoomOutFactor = 2.0;
constexpr double kZoomInFactor = 0.5;

IMObject* Status(uint32_t s) { return static_cast<IMObject*>(MRTNVAL(s)); }

// Scales the current view's width, height and depth about its centre.
IMObject* ZoomBy(double factor)
{
    const ViewTarget t = CurrentTarget();
    if (!t.canvas || !t.view)
        return Status(CMDSTART_DONE);
    GVIEW* rec = t.engine ? t.engine->GPGetView() : nullptr;
    if (!rec)
        return Status(CMDSTART_INVALIDDOC);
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
    if (t.view)
        SendSlot(hDocMgr, MSG_DMgrStdViews, t.view);
    return Status(CMDSTART_DONE);
}

void RegisterViewCmds(ICmdMgr* mgr)
{
    struct Entry {
        const char16_t* name;
        CmdStartFn start;
    };
    static constexpr Entry kEntries[] = {
        {u"ZWIN", &StartCmdZWin},   {u"ZCEN", &StartCmdZCen},       {u"DYNPAN", &StartCmdDynPan},
        {u"RTPAN", &StartCmdRTPan}, {u"ZEXT", &StartCmdZExt},       {u"ZIN", &StartCmdZIn},
        {u"ZOUT", &StartCmdZOut},   {u"ZOBJ", &StartCmdZObj},       {u"ZOBJOVR", &StartCmdZObjOvr},
        {u"ZSTD", &StartCmdZStd},
    };
    for (const Entry& e : kEntries)
        mgr->CmdMgrRegisterImm(e.name, e.start);
}
