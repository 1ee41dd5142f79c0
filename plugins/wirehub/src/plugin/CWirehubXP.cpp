#include "plugin/CWirehubXP.h"

#include <new>

#include "basekit/protocol/NetMsgs.h"
#include "net/WorkerGate.h"
#include "plugin/WirehubLib.h"
#include "service/CWirehub.h"

CWirehubXP::CWirehubXP(void* module) : CDbObject(pgp[hXPList], XPID_WIREHUB)
{
    WirehubLib& lib = WirehubLibrary();
    lib.module = module;
    auto* xp = GPObj<IXPMgr>(hXPMgr);
    lib.slot = xp ? xp->XPSlot(XPID_WIREHUB) : -1;
    lib.textBase = static_cast<uint32_t>(lib.slot) << 16;
    lib.plugin = this;
    if (pgp[hWirehub])
        return;   // a service is there already: it stays
    IMObject* net = new (std::nothrow) CWirehub();
    if (!net)
        return;
    // The gate is the process's: a service stopped before (the plug-in
    // loaded and let go earlier in this process) left it refusing.
    Gate().Open();
    pgp[hWirehub] = net;
    if (net->Msg(MSG_NetStartupResult, nullptr) != nullptr) {
        pgp[hWirehub] = nullptr;
        net->Release();
        return;
    }
    m_service = net;
}

CWirehubXP::~CWirehubXP()
{
    if (!m_service)
        return;
    // No request may outlive the service's module or the main queue.
    Gate().Stop();
    if (pgp && pgp[hWirehub] == m_service)
        pgp[hWirehub] = nullptr;
    m_service->Release();
}

void* CWirehubXP::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    if (MSGID == MSG_DbOType)
        return MRTNVAL(kXPObjectType);
    if (MSGID == MSG_SysShutdown) {
        Gate().Stop();
        return IM_RTN_NOTHING;
    }
    return IM_RTN_IGNORED;
}
