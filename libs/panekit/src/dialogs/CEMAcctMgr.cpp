#include "dialogs/CEMAcctMgr.h"

#include <new>

IEMAcctMgr* MakeEMAcctMgr()
{
    auto* mgr = new (std::nothrow) CEMAcctMgr();
    if (mgr)
        pgp[hEMAcctMgr] = mgr;
    return mgr;
}

CEMAcctMgr::CEMAcctMgr() = default;

CEMAcctMgr::~CEMAcctMgr()
{
    // The account goes back to its file under the default name, so that
    // edits made on the page outlive the run.
    if (m_account) {
        m_account->Msg(MSG_NetAcctSave, nullptr);
        m_account->Release();
        m_account = nullptr;
    }
    if (pgp[hEMAcctMgr] == this)
        pgp[hEMAcctMgr] = nullptr;
}

void* CEMAcctMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EMAcctGetAccount: return OnGetAccount();
    case MSG_MDMSkipAtrs: return IM_RTN_TRUE;
    case MSG_MDMEnumObjData: return OnEnumObjData(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CEMAcctMgr::OnGetAccount()
{
    IMObject* net = pgp[hWirehub];
    if (net && !m_account) {
        m_fetched = 1;
        m_account = static_cast<IMObject*>(net->Msg(MSG_NetEMailAcctNew, nullptr));
    }
    return m_account;
}

// The account reports its own fields as if they were the manager's.
void* CEMAcctMgr::OnEnumObjData(MSGP)
{
    IMObject* account = static_cast<IMObject*>(OnGetAccount());
    if (account)
        account->Msg(MSG_MDMEnumObjData, MPPTR);
    return IM_RTN_NOTHING;
}
