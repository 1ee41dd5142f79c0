#include "commands/editing/CCmdErase.h"

#include "cmd/CmdSend.h"
#include "drawkit/cmd/CmdStarts.h"
#include "commands/editing/EditCmdSteps.h"

namespace {

// The pick request shows its own prompt; the step is marked at the start.
const EditCmdRow kEraseRow{RscText, {}, u"$REQPICKM", nullptr};

}  // namespace

CCmdErase::CCmdErase() : CEditCmd(kEraseRow) {}

// The picked entities carry the Selected flag. Members of groups are not
// visited: only the drawing's top level is.
void* CCmdErase::OnCmdSelected(VOIDP)
{
    if (IMObject* doc = CanvasDocument()) {
        ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(doc->Msg(MSG_DocGetEntEnum, nullptr)));
        if (walk) {
            walk->DbEnumSelected();
            bool erased = false;
            while (IDbObject* o = walk->DbEnumNext()) {
                EraseOne(doc, o);
                erased = true;
            }
            // The erase changed the drawing: closing it asks to save.
            if (erased)
                doc->Msg(MSG_DocSetModified, MsgParm(1));
        }
        walk.Reset();
        editcmd::RefreshAfterEdit(doc);
    }
    Release();   // ERASE has ended
    return IM_RTN_NOTHING;
}

void CCmdErase::EraseOne(IMObject* doc, IMObject* o)
{
    // The erase may drop the last other reference to o, which is still
    // talked about below.
    o->AddRef();
    ObjRef<IMObject> hold(o);
    o->Msg(MSG_DbErase, MsgParm(1));
    MSGS_IndexSet forget{MsgU32(o->Msg(MSG_EntGetId, nullptr)), nullptr};
    doc->Msg(MSG_IndexReplace, &forget);
    o->Msg(MSG_DbSetSelected, MsgParm(0));
    MSGS_DocDrawEnt draw{o, 0};
    doc->Msg(MSG_DocDrawEnt, &draw);
    cmdeng::SendSlot(hSubscribe, MSG_NtfEntErased, o);
}

IMObject* StartCmdErase()
{
    return StartEditCmd<CCmdErase>();
}
