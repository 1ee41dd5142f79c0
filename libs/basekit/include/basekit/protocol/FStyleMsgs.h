#pragma once
// What the drawing document's fill-style table and its fill-style entries
// answer (message class 0x3700): the table reached through the document,
// the entries directly or through the document's id index. The drawing
// engine asks the kind, whether a style paints in the fill colour, and has
// an entry fill or paint; editors and pages read the entry's record. The
// fill record that drawing objects keep is in drawkit/geoproc/IGeoProc.h,
// the entry's view and records in drawkit/geoproc/IFStyleIB.h.

#include <cstdint>

class IMObject;
struct MOUSEPKT;

// MSG_FStyleAdd.
struct MSGS_FStyleAdd {
    uint32_t kind;         // 0 to 7
    const char16_t* name;
    uint32_t flags;        // FSTYLEFLAG_
};

// MSG_FStyleNewKindMenu: the popup opens at the packet's point and control.
struct MSGS_FStyleNewKindMenu {
    IMObject* asker;       // hears MSG_FStyleNewMade; may be null
    MOUSEPKT* pkt;
};

// Flags of a fill style (files keep the low byte).
enum : uint32_t {
    FSTYLEFLAG_DEFAULT = 0x01,     // one of the table's two defaults
    FSTYLEFLAG_PROTECTED = 0x02,   // refuses to be deleted
    FSTYLEFLAG_USED = 0x80,        // the used mark
};

// The eight kinds.
enum : uint32_t {
    FSTYLE_HOLLOW = 0,
    FSTYLE_SOLID = 1,
    FSTYLE_BRUSH = 2,
    FSTYLE_HATCH = 3,
    FSTYLE_BITMAP = 4,
    FSTYLE_SYMBOL = 5,
    FSTYLE_ACADHATCH = 6,
    FSTYLE_GRADIENT = 7,
    FSTYLE_KINDS = 8,
};

// MSG_FStyleDelete.
enum : uint32_t {
    FSTYLEDEL_DONE = 1,
    FSTYLEDEL_PROTECTED = 2,
    FSTYLEDEL_INUSE = 3,
};

// The table (through the document).
enum : uint32_t {
    MSG_FStyleAdd = 14080,               // MSGS_FStyleAdd* -> the new style, 0 for a kind above 7
    MSG_FStyleEnum = 14082,              // callback object, sent MSG_FStyleEnumItem per style
    MSG_FStyleEnumItem = 14083,          // to the callback: the style
    MSG_FStyleGetCur = 14084,            // -> the current style
    MSG_FStyleGetCurId = 14085,          // -> the current fill-style id
    MSG_FStyleSetCur = 14086,            // id -> the style made current
    MSG_FStyleMarkUsed = 14088,          // recompute every style's used mark
    MSG_FStyleCheckId = 14091,           // u32 number -> id of that style, else the fallback
    MSG_FStyleFindByName = 14093,        // name -> id, 0 when none (case-insensitive)
    MSG_FStyleGetSolidId = 14095,        // -> the id of "Solid"
    MSG_FStyleGetNoFillId = 14096,       // -> the id of "No Fill"
    MSG_FStyleSetFillColor = 14097,      // colour of the current fill record
    MSG_FStyleImport = 14098,            // style of another document -> id here
    MSG_FStyleGetFillRec = 14102,        // the fill record of an object that has one: -> MSGS_FStyleFillRec* or 0
    MSG_FStyleSetFillRec = 14103,        // MSGS_FStyleFillRec*
    MSG_FStyleNewKindMenu = 14104,       // MSGS_FStyleNewKindMenu*: the new-style popup
    MSG_FStyleNewMade = 14105,           // to the popup's asker: the new style or 0
    MSG_FStyleSelectDlg = 14106,         // MSGS_SelectDlg* -> the dialog
    MSG_FStyleSelected = 14107,          // the dialog's answer to its owner: MSGS_SelResult*
    MSG_FStyleSetDirect = 14108,         // fill-definition record
};

// A style.
enum : uint32_t {
    MSG_FStyleDelete = 14081,            // -> 1 deleted, 2 protected, 3 in use
    MSG_FStyleGetRec = 14087,            // -> the style record
    MSG_FStyleSetUsed = 14089,           // bool: the used mark
    MSG_FStyleGetKind = 14090,           // -> kind 0 to 7 (1 is the plain solid fill)
    MSG_FStyleGetIndex = 14092,          // -> its number
    MSG_FStyleGetName = 14094,           // -> const char16_t* name
    MSG_FStyleFill = 14099,              // MSGS_FStyleFill*
    MSG_FStylePaint = 14100,             // MSGS_FStylePaint*
    MSG_FStyleUsesColor = 14101,         // -> nonzero when the style paints in the fill colour
};

// The drawing plug-in's own messages from a fill style to the table that
// holds it (its parent), not part of the published protocol. The fill-style
// table alone answers them; any other parent ignores them.
enum : uint32_t {
    MSG_FStyleIsTable = 14109,           // -> 1 from the fill-style table
    // The style is going away: its numbers are freed, and the current and
    // default styles no longer name it. -> 0
    MSG_FStyleForget = 14110,            // the style
    // -> uint32_t*: the symbol fills under way in the drawing, which bound
    // the nesting of symbol styles.
    MSG_FStyleSymbolDepth = 14111,
};

// Sources of the direct fill styles.
enum : uint32_t {
    MSG_FStyleSrcImage = 14310,          // MSGS_FStyleSrcName {wide name, ref} -> IImage*
    MSG_FStyleSrcSymbol = 14311,         // MSGS_FStyleSrcName {narrow name, ref} -> symbol object
    MSG_FStyleSrcDrawSymbol = 14312,     // MSGS_FStyleSrcDraw
};
