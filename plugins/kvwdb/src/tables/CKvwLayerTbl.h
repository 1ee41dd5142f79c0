#pragma once
// The drawing's layer table (IBlock slot 4): its layers are its children,
// numbered from 256 beside the two every drawing has ("MERGE" 0 and
// "STANDARD" 1); one of them is current and new objects go onto it.

#include "tables/CKvwTable.h"

constexpr uint16_t kKvwLayerTblSub = 4;

class CKvwLayer;

class CKvwLayerTbl : public CKvwTable {
public:
    // With `defaults` the table takes an id and makes "MERGE" and
    // "STANDARD", the latter current; a table being read makes neither.
    CKvwLayerTbl(IMObject* doc, IMObject* owner, bool defaults);

    void* Msg(MSGDISPATCH) override;

private:
    void* OnAdd(MSGP);
    void* OnEnum(MSGP);
    void* OnSetCur(MSGP);
    void* OnMarkUsed();
    void* OnImport(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);
    void* OnPostLoad(MSGP);

    bool SetCur(uint32_t id);
    uint32_t IdOf(uint32_t number) const;
    // Adds a layer that every drawing has and registers it under `number`.
    void Gain(const char16_t* name, uint32_t number);
    bool ReadBody(CBlockReader& in, uint32_t version);

    uint8_t m_reserved = 0;
    uint32_t m_curNumber = 0;     // read below version 40, turned into an id at post-load
    uint32_t m_curOffset = 0;     // below version 40, computed by the size pass
};
