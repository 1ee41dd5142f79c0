#pragma once
// The e-mail account manager (see panekit/dialogs/IEMAcctMgr.h).

#include <cstdint>

#include "panekit/dialogs/IEMAcctMgr.h"

class CEMAcctMgr : public IEMAcctMgr {
public:
    CEMAcctMgr();
    ~CEMAcctMgr() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnGetAccount();
    void* OnEnumObjData(MSGP);

    uint8_t m_fetched = 0;
    IMObject* m_account = nullptr;   // one reference, from the network service
};
