#pragma once
// What every table of a drawing document shares: the records of the
// selection request and its answer (registration: MSGS_EntTableRegister in
// drawkit/entity/IEntity.h), and the
// offsets of the operations that the font, fill-style and line-style tables
// answer at the same place inside their own message class (class base
// 0x3600 line styles, 0x3700 fill styles, 0x3800 fonts). Layers and grids
// use other offsets for some operations; nothing dispatches across tables
// by offset, the offsets only name the ids of one table.

#include <cstdint>

class IMObject;

// Offsets from a table's class base.
enum : uint32_t {
    TBLOP_ADD = 0,        // table: make and insert a new entry -> the entry
    TBLOP_DELETE = 1,     // entry: delete itself -> a status of the table's own
    TBLOP_ENUM = 2,       // table: callback object, sent TBLOP_ENUMITEM per entry
    TBLOP_ENUMITEM = 3,   // callback: one entry
    TBLOP_GETCUR = 4,     // table: -> the current entry
    TBLOP_GETCURID = 5,   // table: -> the current entry's id
    TBLOP_SETCUR = 6,     // table: id
    TBLOP_GETREC = 7,     // entry: -> its record, beginning with the name IStr*
    TBLOP_MARKUSED = 8,   // table: recompute every entry's used mark
    TBLOP_SETUSED = 9,    // entry: bool
};

// Asks a table for its selection dialog (the table's SelectDlg id, sent to
// the document). The dialog answers the owner exactly once.
struct MSGS_SelectDlg {
    IMObject* parent;     // the control the request came from (not read by the tables)
    int32_t x;
    int32_t y;
    uint32_t curId;       // the entry shown as chosen
    IMObject* owner;      // hears the answer
    void* data;           // caller data, handed back
};

// The selection dialog's answer: {0, 0, data} when it ended without a choice.
struct MSGS_SelResult {
    const char16_t* name;
    uint32_t id;
    void* data;
};
