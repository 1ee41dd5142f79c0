/*
 * Declares the pack manager: Msg routes each pack message id to one private handler, and the
 * handlers share m_packs, filled by AddPack.
 */
#pragma once
// The pack manager: the list of known packs and the look-ups inside them.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/packs/IPackMgr.h"

class IArray;

class CPackMgr : public IPackMgr {
public:
    CPackMgr();
    ~CPackMgr() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnAddFile(MSGP);
    void* OnAddMem(MSGP);
    void* OnFind(MSGP);
    void* OnForEach(MSGP);
    void* OnFindEntry(MSGP);
    void* OnEnumEntries(MSGP);
    void* OnFindAll(MSGP);
    void* OnLoadImage(MSGP);

    bool AddPack(const uint8_t* block, uint32_t size, uintptr_t owner, const char16_t* name, uint32_t nameLength);
    const PACKREC* RecordOf(const uint8_t* first);
    const void* FindIn(const PACKREC* rec, const char16_t* name, uint32_t* size);
    uint32_t Count();
    PACKREC* At(uint32_t index);

    // Appending may move the records, so pointers from At or RecordOf hold only until the next
    // pack is added.
    IArray* m_packs;
};
