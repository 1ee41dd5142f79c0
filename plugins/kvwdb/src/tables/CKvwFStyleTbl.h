#pragma once
// The fill-style table (IBlock slot 5, message class 0x3700): the fill
// styles of a drawing, the two defaults "No Fill" and "Solid", the current
// style and the current fill record that new drawing objects take, and the
// popup that makes a style of a chosen kind. Below version 40 the styles
// are written inside the table's record; from 40 they follow it as records
// of their own.
//
// Registration never releases a live style: a style that asks for a number
// another live style holds takes the next free number instead, and the
// "No Fill" and "Solid" styles always answer the numbers 0 and 1 (and their
// own numbers), whatever numbers a file gave them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tables/CKvwTable.h"

class CKvwFStyle;

class CKvwFStyleTbl : public CKvwTable {
public:
    // The table as the file reader makes it: in its slot, without styles.
    CKvwFStyleTbl(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    // The fill-style table behind an object, or null.
    static CKvwFStyleTbl* From(IMObject* o);

    // A new drawing's table: an id, "No Fill" (current, the background
    // fill) and "Solid".
    void MakeDefaults();
    // A style goes away: its numbers are freed, and the current and default
    // styles no longer name it.
    void Forget(IMObject* style);

    uint32_t NoFillId() const { return m_noFillId; }
    uint32_t SolidId() const { return m_solidId; }
    // Symbol fills under way in this drawing: a symbol's objects may fill
    // with other symbol styles, and the nesting is bounded.
    uint32_t& SymbolFillDepth() { return m_symbolFillDepth; }

protected:
    uint32_t OnRegister(uint32_t number, IMObject* entry) override;

private:
    void* OnAdd(MSGP);
    void* OnSetCur(MSGP);
    void* OnMarkUsed();
    void* OnCheckId(MSGP);
    void* OnImport(MSGP);
    void* OnGetFillRec();
    void* OnSetFillRec(MSGP);
    void* OnNewKindMenu(MSGP);
    void* OnSelectorNotify(MSGP);
    void* OnSelectDlg(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);
    void* OnPostLoad(MSGP);

    IMObject* Add(uint32_t kind, const char16_t* name, uint16_t flags);
    bool IsOwnStyle(IMObject* o) const;
    uint32_t CheckNumber(uint32_t number) const;
    void ReadNested(CBlockReader& in, uint32_t version);
    void WriteNested(CBlockWriter& out, uint32_t version);
    void EnsureDefaults();

    uint8_t m_format = 4;
    uint32_t m_noFillId = 0;
    uint32_t m_solidId = 0;
    MSGS_FStyleFillRec m_fill{};
    // The current style's number as a record below version 40 keeps it,
    // until post-load.
    uint32_t m_curStored = 0;
    uint32_t m_symbolFillDepth = 0;
    uint32_t m_curOffset = 0;
    // The lists of the popups still open, each given back when its popup answers.
    std::vector<std::unique_ptr<std::u16string>> m_popupLists;
};

IMObject* MakeKvwFStyleTbl(IMObject* doc);
IMObject* MakeNewKvwFStyleTbl(IMObject* doc, IMObject* owner);
// A new drawing's table in the document's "IBlocks" list.
IMObject* MakeDefaultKvwFStyleTbl(IMObject* doc);
