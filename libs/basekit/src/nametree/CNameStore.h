#pragma once
// What the name list and the sorted name tree share: the messages of the
// name protocol, routed alike, and the number of names. Each keeps its
// names and values its own way and answers the routed messages for itself.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/nametree/INameTree.h"

class CNameStore : public INameTree {
public:
    void* Msg(MSGDISPATCH) override;

protected:
    CNameStore() = default;
    explicit CNameStore(uint32_t count) : m_count(count) {}

    virtual void* OnCopy() = 0;
    virtual void* OnClear() = 0;
    virtual void* OnRemove(MSGP) = 0;
    virtual void* OnRemoveAt(MSGP) = 0;
    virtual void* OnSet(MSGP) = 0;
    virtual void* OnGet(MSGP) = 0;
    virtual void* OnOfValue(MSGP) = 0;
    virtual void* OnValueAt(MSGP) = 0;
    virtual void* OnAt(MSGP) = 0;
    virtual void* OnIndexOf(MSGP) = 0;
    virtual void* OnIndexOfValue(MSGP) = 0;
    virtual void* OnSetValueAt(MSGP) = 0;

    uint32_t m_count = 0;
};
