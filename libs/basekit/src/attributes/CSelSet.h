#pragma once
// The selection set: members in an array from the system object's memory,
// grown in steps of 1024 entries.
//
// Beside the array a table gives, for each object in it, its first entry
// and how many entries hold it, so that adding an object (which clears its
// earlier entry) and finding one cost the same however long the set is.
// The array keeps the order and is what callers read; a caller may clear
// entries of it, which the table notices when it meets them, but never
// writes objects into it.

#include <cstdint>
#include <unordered_map>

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
    int32_t IndexOf(IMObject* obj);
    // The table's side of writing obj into entry i, and of clearing entry i.
    void Noted(uint32_t i, IMObject* obj);
    void Clear(uint32_t i);
    void Rebuild();

    struct Where {
        uint32_t first;   // the lowest entry that holds the object
        uint32_t count;   // entries that hold it
    };
    std::unordered_map<IMObject*, Where> m_where;

    IMObject* m_doc;
    IMObject** m_members;
    uint32_t m_count = 0;
    uint32_t m_capacity = kGrowStep;
    uint32_t m_growStep = kGrowStep;
    uint32_t m_cursor = 0;
};
