#include "plugin/CDraftops.h"

#include "plugin/DraftopsLib.h"
#include "plugin/DraftopsRegistry.h"

CDraftops::CDraftops(void* module) : CDbObject(pgp[hXPList], XPID_DRAFTOPS)
{
    pgp = GetGPAdr();
    DraftopsLib& lib = DraftopsLibrary();
    lib.module = module;
    // A full plug-in table answers -1: the commands are still registered and
    // their texts resolve to what the resource manager gives an unknown id.
    auto* xp = GPObj<IXPMgr>(hXPMgr);
    lib.slot = xp ? xp->XPSlot(XPID_DRAFTOPS) : -1;
    lib.textBase = static_cast<uint32_t>(lib.slot) << 16;
    lib.plugin = this;
    RegisterDraftopsCommands(GPObj<IMObject>(hCmdMgr));
}

void* CDraftops::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    if (MSGID == MSG_DbOType)
        return MRTNVAL(kXPObjectType);
    return IM_RTN_IGNORED;
}
