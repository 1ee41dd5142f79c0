/*
 * Chains the draw-command steps into the opening, finish and abandon of a one-object command. Each
 * step first checks its command or object for null, and the steps that end the command release it
 * last.
 */
#include "pattern/NewEntitySteps.h"

#include <drawkit/cmd/CNewTextRelay.h>
#include <drawkit/cmd/DrawCmdSteps.h>

IMObject* NewEntityOpen(CCmd* cmd, uint32_t kind)
{
    if (!cmd || DrawCmdRefusesKind(cmd, kind))
        return nullptr;
    DrawCmdMarkUndo();
    IMObject* work = DrawCmdMakeTemp(kind);
    if (!work)
        DrawCmdCannotMake(cmd);
    return work;
}

void NewEntityFinish(CCmd* cmd, IMObject* work, bool select)
{
    if (!cmd || !work)
        return;
    cmd->NewEntityAdded(EntityOf(work), select);
}

void NewEntityPostEdit(IMObject* object)
{
    CNewTextRelay::Post(object);
}

void NewEntityFinishEdit(CCmd* cmd, IMObject* work)
{
    if (!cmd)
        return;
    NewEntityFinish(cmd, work, true);
    NewEntityPostEdit(work);
    cmd->Release();
}

void NewEntityAbort()
{
    IMObject* work = pgp[hCmdEnt];
    if (!work)
        return;
    // The slot is cleared before the release, so slot 103 never names a released object.
    pgp[hCmdEnt] = nullptr;
    work->Release();
    if (IMObject* doc = pgp[hCmdDoc])
        doc->Msg(MSG_DocRedraw, nullptr);
}

void* OnAbortNewEntity(CCmd* cmd)
{
    NewEntityAbort();
    if (cmd)
        cmd->Release();
    return IM_RTN_NOTHING;
}
