#pragma once
// The named-object index behind INamedObjIdx: the entries in an array, in
// the order they were added or loaded, and beside them a hash of the
// case-folded names that answers the first entry of each name without a walk.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "basekit/core/MsgVocab.h"
#include "basekit/strings/NoCase.h"
#include "docsvc/CPackedStore.h"
#include "drawkit/docsvc/INamedObjIdx.h"

class IArray;
class IStr;
class CBlockReader;

class CNamedObjIdx : public INamedObjIdx, public CPackedStore {
public:
    CNamedObjIdx(IMObject* owner, unsigned version);
    ~CNamedObjIdx() override;

    bool IsUsable() const { return m_entries != nullptr; }
    void* Msg(MSGDISPATCH) override;

private:
    struct Entry {
        IStr* name;
        uint32_t id;
    };

    void* OnPack();
    void* OnAdd(MSGP);
    void* OnFindObj(MSGP);
    void* OnFindId(MSGP);
    void* OnRemoveId(MSGP);

    Entry* At(uint32_t i);
    // The position of the first entry of the name, or -1.
    int64_t FindFirst(const char16_t* name) const;
    bool ReadEntries(CBlockReader& in);
    bool ReadTable(CBlockReader& in) override;
    void ClearTable() override;
    void Rehash();

    IMObject* m_owner;
    IArray* m_entries;
    // Name -> first position. Names compare folding ASCII letters only, as
    // every name of the system does.
    std::unordered_map<std::u16string, uint32_t, kvtext::NoCaseHash, kvtext::EqualNoCaseTo> m_first;
};
