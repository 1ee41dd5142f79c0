#pragma once
// The drawing's line-style table (IBlock slot 7): its styles are its
// children, numbered by index ("Solid" 0 and "No Outline" 1 in a new
// drawing); one is current and new objects take it; the table's scale
// serves styles without one of their own.

#include "tables/CKvwTable.h"

constexpr uint16_t kKvwLStyleTblSub = 7;

class CKvwLStyle;

class CKvwLStyleTbl : public CKvwTable {
public:
    // With `defaults` the table takes an id and makes "Solid" (current) and
    // "No Outline"; a table being read makes neither.
    CKvwLStyleTbl(IMObject* doc, IMObject* owner, bool defaults);

    void* Msg(MSGDISPATCH) override;

    // A style of the stored kind (0 bit pattern, 1 segment lengths) as the
    // last child, or null for another kind.
    CKvwLStyle* MakeStyle(uint32_t kind);

private:
    void* OnAdd(MSGP);
    void* OnSetCur(MSGP);
    void* OnMarkUsed();
    void* OnSetScale(MSGP);
    void* OnGetScale(MSGP);
    void* OnImport(MSGP);
    void* OnFillList(MSGP);
    void* OnSelectorNotify(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);
    void* OnPostLoad(MSGP);

    CKvwLStyle* Add(uint32_t kind, const char16_t* name, uint16_t flags);
    // The pattern style of a default, registered under its number.
    void MakeDefault(const char16_t* name, uint32_t pattern, uint32_t number);
    bool SetCur(uint32_t id);
    uint32_t IdOf(uint32_t number) const;
    bool ReadBody(CBlockReader& in, uint32_t version);

    uint32_t m_stored = 1;
    uint32_t m_curIndex = 0;      // read below version 40, turned into an id at post-load
    uint32_t m_curOffset = 0;     // below version 40, computed by the size pass
    float m_scale = 1.0f;
};
