// A tiny plug-in that does what every plug-in does when its library is
// loaded: set its own pgp, append its plug-in object to the "XP Plug-Ins"
// list under its id, and ask the plug-in manager for its slot.

#include <basekit.h>

#include "TestXp.h"

KV_DEFINE_PGP()

namespace {

class CTestXp : public CDbObject {
public:
    CTestXp() : CDbObject(pgp[hXPList], kTestXpid) {}

    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbOType: return MRTNVAL(kXPObjectType);
        case MSG_XPOffer: return OnOffer(MPPTR);
        case MSG_SysShutdown: ++m_shutdowns; return IM_RTN_NOTHING;
        case MSG_TestXpPgp: return pgp;
        case MSG_TestXpSlot: return MRTNVAL(m_slot);
        case MSG_TestXpPing: ++m_pings; return IM_RTN_NOTHING;
        case MSG_TestXpPings: return MRTNVAL(m_pings);
        case MSG_TestXpShutdowns: return MRTNVAL(m_shutdowns);
        }
        return MSGFWDBASE(CDbObject, MSGID);
    }

    void AskSlot()
    {
        if (auto* mgr = GPObj<IXPMgr>(hXPMgr))
            m_slot = mgr->XPSlot(kTestXpid);
    }

private:
    // Takes an offer addressed to its own id.
    void* OnOffer(MSGP)
    {
        MPARMPTR(MSGS_XPOffer*, m);
        return MRTNVAL(m && m->word1 == kTestXpid);
    }

    int32_t m_slot = -1;
    int32_t m_pings = 0;
    int32_t m_shutdowns = 0;
};

struct Registration {
    Registration()
    {
        if (!pgp || !pgp[hXPList])
            return;
        auto* obj = new CTestXp();
        obj->AskSlot();
    }
} registration;

} // namespace
