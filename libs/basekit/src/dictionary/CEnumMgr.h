#pragma once
// The enumeration registry behind IEnumMgr: a name tree that owns the
// enumerations registered in it.

#include "basekit/core/MsgVocab.h"
#include "basekit/dictionary/IEnumMgr.h"

class INameTree;

class CEnumMgr : public IEnumMgr {
public:
    explicit CEnumMgr(INameTree* enums) : m_enums(enums) {}
    ~CEnumMgr() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnAdd(MSGP);
    void* OnFind(MSGP);

    INameTree* m_enums;
};
