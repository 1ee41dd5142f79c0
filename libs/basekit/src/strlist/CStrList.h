#pragma once
// The string list behind IStrList. The list operations on the buffer are the
// services object's; this class keeps the buffer large enough for them.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/strlist/IStrList.h"

class CStrList : public IStrList {
public:
    CStrList();
    ~CStrList() override;

    bool IsUsable() const { return m_buffer != nullptr; }
    void* Msg(MSGDISPATCH) override;

private:
    void* OnClear();
    void* OnClone();
    void* OnAt(MSGP);
    void* OnIndexOf(MSGP);
    void* OnAdd(MSGP);
    void* OnAppendToLast(MSGP);
    void* OnRemove(MSGP);
    void* OnNext(MSGP);
    void* OnMatch(MSGP);
    void* OnInsert(MSGP);
    void* OnSwap(MSGP);
    void* OnMove(MSGP);

    bool Reserve(uint64_t bytes);
    uint32_t VisibleCount() const;
    char16_t* StringAt(uint32_t index) const;
    bool Add(const char16_t* s);
    bool Insert(const char16_t* s, uint32_t index);
    bool Remove(uint32_t index);

    char16_t* m_buffer = nullptr;
    uint32_t m_capacity = 0;   // bytes of the buffer
    uint32_t m_used = 0;       // bytes the strings, the terminators and the end take
    uint32_t m_count = 0;      // strings added or inserted, less those removed
};
