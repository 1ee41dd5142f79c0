#include "plugin/CKvwCmds.h"

#include "plugin/CmdRegistry.h"
#include "plugin/KvwCmdsLib.h"

CKvwCmds::CKvwCmds(void* module) : CDbObject(pgp[hXPList], XPID_KVWCMDS)
{
    pgp = GetGPAdr();
    KvwCmdsLib& lib = KvwCmdsLibrary();
    lib.module = module;
    // A full plug-in table answers -1: the commands are still registered and
    // their texts resolve to what the resource manager gives an unknown id.
    auto* xp = GPObj<IXPMgr>(hXPMgr);
    lib.slot = xp ? xp->XPSlot(XPID_KVWCMDS) : -1;
    lib.textBase = static_cast<uint32_t>(lib.slot) << 16;
    lib.plugin = this;
    RegisterKvwCommands(GPObj<IMObject>(hCmdMgr), GPObj<ISystem>(hSystem));
}

void* CKvwCmds::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    if (MSGID == MSG_DbOType)
        return MRTNVAL(kXPObjectType);
    return IM_RTN_IGNORED;
}
