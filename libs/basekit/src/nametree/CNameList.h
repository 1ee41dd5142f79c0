#pragma once
// The name list: names and values in insertion order, for list controls
// whose rows carry values. The names live in a string list (after one empty
// string put there when the list is made) and the values in a slot index:
// entry e has the visible string e and the slot e + 1.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/index/IIndex.h"
#include "basekit/strlist/IStrList.h"
#include "nametree/CNameStore.h"

class CNameList : public CNameStore {
public:
    CNameList();
    CNameList(IStrList* names, IIndex* values, uint32_t count);   // takes both
    ~CNameList() override;

    bool IsUsable() const { return m_names && m_values; }
    void* Msg(MSGDISPATCH) override;

private:
    void* OnCopy() override;
    void* OnClear() override;
    void* OnRemove(MSGP) override;
    void* OnRemoveAt(MSGP) override;
    void* OnSet(MSGP) override;
    void* OnGet(MSGP) override;
    void* OnOfValue(MSGP) override;
    void* OnValueAt(MSGP) override;
    void* OnAt(MSGP) override;
    void* OnIndexOf(MSGP) override;
    void* OnIndexOfValue(MSGP) override;
    void* OnSetValueAt(MSGP) override;
    void* OnMove(MSGP);

    int32_t EntryOfValue(void* value);
    void* RemoveAt(uint32_t entry);

    IStrList* m_names;
    IIndex* m_values;
};
