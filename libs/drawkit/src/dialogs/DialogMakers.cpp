#include "dialogs/DialogMakers.h"

#include <drawkit.h>

#include "dialogs/CDlgEntEdit.h"

namespace {

IMObject* DynTrakMaker(IMObject* tracker, IMObject*)
{
    return MakeDlgDynTrak(tracker);
}

// The editors' callers hand over an entity or an attribute: both answer
// the messages the editor sends, so neither is cast to a class it is not.
IMObject* EntEditMaker(IMObject* object, IMObject* asker)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    return CDlgEntEdit::Make(rsc ? rsc->RscText(CDlgEntEdit::kLayoutFull) : nullptr, object, asker, {0, 0});
}

IMObject* AtrEditMaker(IMObject* owner, IMObject* asker)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    return CDlgEntEdit::Make(rsc ? rsc->RscText(CDlgEntEdit::kLayoutFull) : nullptr, owner, asker, {0, 1});
}

} // namespace

void RegisterDialogMakers(IMObject* cmdMgr)
{
    const MSGS_CmdMgrAddMaker makers[] = {
        {kMakerDlgDynTrak, &DynTrakMaker},
        {kMakerDlgEntEdit, &EntEditMaker},
        {kMakerDlgAtrEdit, &AtrEditMaker},
    };
    for (MSGS_CmdMgrAddMaker m : makers)
        cmdMgr->Msg(MSG_CmdMgrAddMaker, &m);
}
