#pragma once
// The e-mail account manager (slot 44, hEMAcctMgr): holds the one e-mail
// account the program sends mail with. The account belongs to the network
// service (slot 43), which reads and writes its file; the manager fetches
// it on first use, shows its fields through the metadata manager and has it
// saved when the manager goes. Without the network service there is no
// account and nothing is saved.

#include <cstdint>

#include <basekit.h>
#include <basekit/protocol/NetMsgs.h>

#include "panekit/core/Export.h"

enum : uint32_t {
    // Answered by the manager: the held account (not referenced for the
    // caller), fetched at need; null without the network service.
    MSG_EMAcctGetAccount = 5396,
};

class KV_EXPORT IEMAcctMgr : public IMObject {
public:
    IMObject* EMAcctGetAccount() { return static_cast<IMObject*>(Msg(MSG_EMAcctGetAccount, nullptr)); }
};

// Makes the manager and stores it in slot 44; null when memory runs out.
PANEKIT_API IEMAcctMgr* MakeEMAcctMgr();
