/*
 * Binds a plugin to its XP slot: the library record gets the module, the slot, a text base of the
 * slot shifted 16 bits left, and this object.
 */
#include "drawkit/cmd/CCmdPlugin.h"

CCmdPlugin::CCmdPlugin(uint32_t xpid, void* module, CmdPluginLib& lib) : CDbObject(pgp[hXPList], xpid)
{
    lib.module = module;
    auto* xp = GPObj<IXPMgr>(hXPMgr);
    lib.slot = xp ? xp->XPSlot(xpid) : -1;
    lib.textBase = static_cast<uint32_t>(lib.slot) << 16;
    lib.plugin = this;
}

void* CCmdPlugin::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    if (MSGID == MSG_DbOType)
        return MRTNVAL(kXPObjectType);
    return IM_RTN_IGNORED;
}
