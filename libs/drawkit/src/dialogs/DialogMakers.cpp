#include "dialogs/DialogMakers.h"

#include <drawkit.h>

namespace {

IMObject* DynTrakMaker(IMObject* tracker, IMObject*)
{
    return MakeDlgDynTrak(tracker);
}

} // namespace

void RegisterDialogMakers(IMObject* cmdMgr)
{
    MSGS_CmdMgrAddMaker dynTrak{kMakerDlgDynTrak, &DynTrakMaker};
    cmdMgr->Msg(MSG_CmdMgrAddMaker, &dynTrak);
}
