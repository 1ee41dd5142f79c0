#pragma once
// The text buffer: a growable array of fixed-size character cells with a
// selection and an undo log of insertions, deletions and in-place changes.
// The text editor keeps its document in one with TXCELL cells; any other cell
// layout works as long as the cell starts with its UTF-16 character.
//
// Positions and counts are cells. A malformed request (a range outside the
// buffer, a null cell pointer with a count) changes nothing.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "panekit/core/Export.h"

class IArray;

// Buffer messages. The ids from 0x3FFF013C to 0x3FFF013F are not used.
enum : uint32_t {
    MSG_TxBfrIsTxBfr = 0x3FFF012C,      // -: 1
    MSG_TxBfrClear = 0x3FFF012D,        // -: 0; cells and undo log emptied, selection 0
    MSG_TxBfrGetLength = 0x3FFF012E,    // -: number of cells
    MSG_TxBfrGrow = 0x3FFF012F,         // u32 n: the cells (n unset cells added, no undo step)
    MSG_TxBfrAppend = 0x3FFF0130,       // MSGS_TxBfrAppend*: 0 (no undo step)
    MSG_TxBfrInsert = 0x3FFF0131,       // MSGS_TxBfrInsert*: 0
    MSG_TxBfrDelete = 0x3FFF0132,       // MSGS_TxBfrRange*: 0
    MSG_TxBfrSaveCells = 0x3FFF0133,    // MSGS_TxBfrRange*: 0 (before an in-place change)
    MSG_TxBfrInsertGap = 0x3FFF0134,    // MSGS_TxBfrRange*: 0 (unset cells to fill)
    MSG_TxBfrCommitGap = 0x3FFF0135,    // -: 0 (records the filled gap)
    MSG_TxBfrUndo = 0x3FFF0136,         // -: 0
    MSG_TxBfrRedo = 0x3FFF0137,         // -: 0
    MSG_TxBfrRedoAll = 0x3FFF0138,      // -: 0
    MSG_TxBfrCharAt = 0x3FFF0139,       // u32 i: address of cell i, null past the end
    MSG_TxBfrNextChar = 0x3FFF013A,     // int32_t* i: address of cell *i, then *i += 1
    MSG_TxBfrGetArray = 0x3FFF013B,     // -: the cells IArray* (borrowed)
    MSG_TxBfrGetSelStart = 0x3FFF0140,  // -: selStart
    MSG_TxBfrSetCaret = 0x3FFF0141,     // i32 p: 0; anchor, selStart, selEnd := p
    MSG_TxBfrExtendSel = 0x3FFF0142,    // i32 p: 0; selection from the anchor to p
    MSG_TxBfrGetSel = 0x3FFF0143,       // -: TXBFRSEL*
    MSG_TxBfrIsCaretAt = 0x3FFF0144,    // i32 p: 1 when selStart = selEnd = p
    MSG_TxBfrIsSelected = 0x3FFF0145,   // i32 p: 1 when selStart <= p < selEnd
    MSG_TxBfrCollapseSel = 0x3FFF0146,  // -: 1 when a selection collapsed to its start
};

// The text editor's cell.
struct TXCELL {
    uint16_t ch;          // UTF-16 unit; line ends are one LF
    uint16_t reserved;    // 0
    uint32_t color;       // colour word; 0xFF000000 when typed or loaded
    int32_t line;         // line number from 1
    int32_t width;        // advance in pixels with the editor's font
};
static_assert(sizeof(TXCELL) == 16);

// The buffer's selection, in this order (MSG_TxBfrGetSel hands out its address).
struct TXBFRSEL {
    int32_t anchor;
    int32_t selStart;
    int32_t selEnd;
};

struct MSGS_TxBfrAppend {
    const void* cells;
    uint32_t n;
};

struct MSGS_TxBfrInsert {
    uint32_t at;
    uint32_t n;
    const void* cells;
};

struct MSGS_TxBfrRange {
    uint32_t at;
    uint32_t n;
};

class PANEKIT_API ITxBfr : public IMObject {
public:
    bool TxBfrIsTxBfr() { return MsgBool(Msg(MSG_TxBfrIsTxBfr, nullptr)); }
    void TxBfrClear() { Msg(MSG_TxBfrClear, nullptr); }
    uint32_t TxBfrGetLength() { return MsgU32(Msg(MSG_TxBfrGetLength, nullptr)); }
    void* TxBfrGrow(uint32_t n) { return Msg(MSG_TxBfrGrow, MsgParm(n)); }
    void TxBfrAppend(const void* cells, uint32_t n)
    {
        MSGS_TxBfrAppend m{cells, n};
        Msg(MSG_TxBfrAppend, &m);
    }
    void TxBfrInsert(uint32_t at, uint32_t n, const void* cells)
    {
        MSGS_TxBfrInsert m{at, n, cells};
        Msg(MSG_TxBfrInsert, &m);
    }
    void TxBfrDelete(uint32_t at, uint32_t n)
    {
        MSGS_TxBfrRange m{at, n};
        Msg(MSG_TxBfrDelete, &m);
    }
    void TxBfrSaveCells(uint32_t at, uint32_t n)
    {
        MSGS_TxBfrRange m{at, n};
        Msg(MSG_TxBfrSaveCells, &m);
    }
    void TxBfrInsertGap(uint32_t at, uint32_t n)
    {
        MSGS_TxBfrRange m{at, n};
        Msg(MSG_TxBfrInsertGap, &m);
    }
    void TxBfrCommitGap() { Msg(MSG_TxBfrCommitGap, nullptr); }
    void TxBfrUndo() { Msg(MSG_TxBfrUndo, nullptr); }
    void TxBfrRedo() { Msg(MSG_TxBfrRedo, nullptr); }
    void TxBfrRedoAll() { Msg(MSG_TxBfrRedoAll, nullptr); }
    void* TxBfrCharAt(uint32_t i) { return Msg(MSG_TxBfrCharAt, MsgParm(i)); }
    void* TxBfrNextChar(int32_t* i) { return Msg(MSG_TxBfrNextChar, i); }
    IArray* TxBfrGetArray() { return static_cast<IArray*>(Msg(MSG_TxBfrGetArray, nullptr)); }
    int32_t TxBfrGetSelStart() { return MsgI32(Msg(MSG_TxBfrGetSelStart, nullptr)); }
    void TxBfrSetCaret(int32_t p) { Msg(MSG_TxBfrSetCaret, MsgResult(p)); }
    void TxBfrExtendSel(int32_t p) { Msg(MSG_TxBfrExtendSel, MsgResult(p)); }
    TXBFRSEL* TxBfrGetSel() { return static_cast<TXBFRSEL*>(Msg(MSG_TxBfrGetSel, nullptr)); }
    bool TxBfrIsCaretAt(int32_t p) { return MsgBool(Msg(MSG_TxBfrIsCaretAt, MsgResult(p))); }
    bool TxBfrIsSelected(int32_t p) { return MsgBool(Msg(MSG_TxBfrIsSelected, MsgResult(p))); }
    bool TxBfrCollapseSel() { return MsgBool(Msg(MSG_TxBfrCollapseSel, nullptr)); }
};

// A new empty buffer of cells of cellSize bytes (at least 2: a cell starts
// with its character), with one reference; null for a cell size of 0 or 1 or
// when memory runs out.
PANEKIT_API ITxBfr* MakeTxBfr(uint32_t cellSize);

// Colours the TXCELLs of a buffer as C/C++ source when the extension is
// ".cpp" (any case): comments, character and string literals and keywords
// get their colours, everything else black. Other extensions change nothing.
PANEKIT_API void TxBfrColorSyntax(const char16_t* extension, ITxBfr* buffer);
