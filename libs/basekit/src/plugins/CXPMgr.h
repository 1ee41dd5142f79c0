#pragma once
// The plug-in manager: loads plug-ins, gives their ids slots, and reaches
// every plug-in object at once.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/plugins/IXPMgr.h"

class IArray;

class CXPMgr : public IXPMgr {
public:
    CXPMgr();
    ~CXPMgr() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnLoad(MSGP);
    void* OnSlot(MSGP);
    void* OnFind(MSGP);
    void* OnTake(uint32_t bit, void** value);
    void* OnBothTaken();
    void* OnBuildDate();
    void* OnBroadcast(MSGP);
    void* OnOffer(MSGP);

    void* m_first = nullptr;
    void* m_second = nullptr;
    uint32_t m_taken = 0;
    IArray* m_modules;
    char16_t m_buildDate[16] = {};
};
