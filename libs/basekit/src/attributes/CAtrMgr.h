#pragma once
// The attribute registry: one maker per attribute kind.

#include <vector>

#include "basekit/attributes/IAtrMgr.h"
#include "basekit/core/MsgVocab.h"

class CAtrMgr : public IAtrMgr {
public:
    CAtrMgr();
    ~CAtrMgr() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnRegister(MSGP);
    void* OnMake(MSGP);

    // Indexed by kind; null where no maker is registered.
    std::vector<AtrMaker> m_makers;
};
