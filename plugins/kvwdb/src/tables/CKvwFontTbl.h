#pragma once
// The font table (IBlock slot 8, message class 0x3800): the font files that
// text objects draw with, as CKvwFont entries. A new drawing has "Arial"
// (current), "smooth.fnt" and "simplex.shx", all protected. Below version
// 40 the entries are written inside the table's record; from 40 they follow
// it as records of their own.

#include <cstdint>

#include "tables/CKvwTable.h"

class CKvwFont;

class CKvwFontTbl : public CKvwTable {
public:
    // The table as the file reader makes it: in its slot, without entries.
    CKvwFontTbl(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    // A new drawing's table: an id and the three default fonts.
    void MakeDefaults();

private:
    void* OnAdd(MSGP);
    void* OnSetCur(MSGP);
    void* OnMarkUsed();
    void* OnImport(MSGP);
    void* OnSelectDlg(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);
    void* OnPostLoad(MSGP);

    bool ReadOld(CBlockReader& in, uint32_t version);
    uint32_t OldestSize(uint32_t version);
    void WriteOldest(CBlockWriter& out, uint32_t version);
    bool ReadNested(CBlockReader& in, uint32_t version, uint32_t count);
    uint32_t HeadSize(uint32_t version);
    bool IsOwnFont(IMObject* entry) const;
    uint32_t CurrentAfterLoad(uint32_t version) const;

    uint8_t m_stored = 0;
    // The current font's number as a record below version 40 keeps it, and
    // the low 16 bits of its id as one from 40 keeps it, until post-load.
    uint32_t m_curStored = 0;
    uint32_t m_curOffset = 0;
};

// The table as the file reader makes it, and a new drawing's table.
IMObject* MakeKvwFontTbl(IMObject* doc);
IMObject* MakeNewKvwFontTbl(IMObject* doc, IMObject* owner);
// A new drawing's table in the document's "IBlocks" list.
IMObject* MakeDefaultKvwFontTbl(IMObject* doc);
IMObject* MakeKvwFontEntry(IMObject* doc);
