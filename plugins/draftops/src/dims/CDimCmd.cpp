/*
 * Keeps the dimension under construction in pgp[hCmdEnt]. MakeDimension marks an undo step and
 * makes a temporary object there. HandOver adds it to the drawing, and DropDimension discards it
 * and takes the step back. OnAbort and KeepOnEnter choose between these. Points arrive through
 * OnCmdGPoint2 and go to the subclass's OnPoint.
 */
#include "dims/CDimCmd.h"

#include <string>

#include "edit/EditSteps.h"

CDimCmd::CDimCmd(const EditCmdRow& row) : CEditCmd(row) {}

void* CDimCmd::OnAbort(VOIDP)
{
    DropDimension();
    return OnCmdAbort();
}

void* CDimCmd::OnCmdGPoint2(MSGP)
{
    MPARMPTR(const GPOINT2D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT2D p = *given;
    OnPoint(p);
    return IM_RTN_NOTHING;
}

IMObject* CDimCmd::MakeDimension(uint32_t kind)
{
    // The mark comes first so that the rollback on failure has a step to take back.
    MarkUndo();
    IMObject* dim = MakeTemporary(hDoc, kind);
    if (!dim)
        RollbackUndo();
    return dim;
}

IMObject* CDimCmd::MakeTemporary(IMObject* doc, uint32_t kind)
{
    IMObject* dim = DrawCmdMake(doc, kind);
    if (!dim)
        return nullptr;
    dim->Msg(MSG_DbSetTemp, MsgParm(1));
    pgp[hCmdEnt] = dim;
    return dim;
}

void CDimCmd::DropDimension()
{
    IMObject* dim = pgp[hCmdEnt];
    if (!dim)
        return;
    // The slot is emptied before the discard, so it never names a released object.
    pgp[hCmdEnt] = nullptr;
    edit::Discard(dim);
    RollbackUndo();
}

void CDimCmd::HandOver()
{
    IMObject* dim = pgp[hCmdEnt];
    if (!dim)
        return;
    NewEntityAdded(EntityOf(dim), true);
    edit::Redraw(hDoc);
}

void* CDimCmd::KeepOnEnter(int32_t last)
{
    if (state != last || !edit::LineEntered())
        return OnAbort(nullptr);
    HandOver();
    Release();
    return IM_RTN_NOTHING;
}

void* CDimCmd::Refuse(uint32_t n)
{
    const char16_t* found = RscText(n);
    // A missing text becomes an empty string.
    std::u16string text = found ? found : u"";
    return Msg(MSG_CmdError, text.data());
}
