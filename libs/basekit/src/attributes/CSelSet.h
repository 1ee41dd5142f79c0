#pragma once
// The selection set: members in an array from the system object's memory,
// grown in steps of 1024 entries.

#include <cstdint>

#include "basekit/attributes/ISelSet.h"
#include "basekit/core/MsgVocab.h"

class CSelSet : public ISelSet {
public:
    CSelSet(IMObject* doc, IMObject** members);
    ~CSelSet() override;

    void* Msg(MSGDISPATCH) override;

    static constexpr uint32_t kGrowStep = 1024;

private:
    void* OnAdd(MSGP);
    void* OnAddSelected(MSGP);
    void* OnIndexOf(MSGP);
    void* OnRemove(MSGP);
    void* OnReplace(MSGP);
    void* OnSendAll(MSGP);
    void* OnForEach(MSGP);
    void* OnNext();
    void* OnReadIds(MSGP);
    void* OnWriteIds(MSGP);
    void* OnAddList(MSGP);
    void* SendMembers(uint32_t msg, void* parm);

    // Room for `more` entries beyond the count; false when memory runs out.
    bool Grow(uint32_t more);
    bool Append(IMObject* obj);
    int32_t IndexOf(IMObject* obj) const;

    IMObject* m_doc;
    IMObject** m_members;
    uint32_t m_count = 0;
    uint32_t m_capacity = kGrowStep;
    uint32_t m_growStep = kGrowStep;
    uint32_t m_cursor = 0;
};
