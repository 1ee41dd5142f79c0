#pragma once
// The reference list: a flat table of pointers whose indexes are the
// reference numbers, searched for a free slot from a moving cursor.

#include <cstdint>

#include "basekit/attributes/IRefList.h"
#include "basekit/core/MsgVocab.h"

class CRefList : public IRefList {
public:
    CRefList(void** slots, uint32_t size);
    ~CRefList() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnAdd(MSGP);
    void* OnGet(MSGP);
    void* OnRemove(MSGP);

    void** m_slots;
    uint32_t m_size;
    uint32_t m_cursor = 1;
};
