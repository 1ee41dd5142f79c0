#pragma once
// What drawing fonts, their manager and the drawing document's font table
// answer: the fonts that draw text in drawings (not the window system's UI
// fonts and text layouts, which have ids of their own in panekit). Declared
// here only; the fonts, IGFont and the records are in drawkit/fonts and
// drawkit/geoproc/GeoServices.h.

#include <cstdint>

// The drawing document's font table (message class 0x3800), through the
// document.
enum : uint32_t {
    MSG_FontAdd = 14336,                 // MSGS_FontAdd* -> the new entry
    MSG_FontEnum = 14338,                // callback object, sent MSG_FontEnumItem per entry
    MSG_FontEnumItem = 14339,            // to the callback: the entry
    MSG_FontGetCur = 14340,              // -> the current entry
    MSG_FontGetCurId = 14341,            // -> the current font id
    MSG_FontSetCur = 14342,              // font id
    MSG_FontMarkUsed = 14344,            // recompute every entry's used mark
    MSG_FontIdFromNumber = 14346,        // u16 number -> id of the entry registered under it
    MSG_FontFindByName = 14348,          // name -> id, 0 when none (case-insensitive)
    MSG_FontImport = 14350,              // entry of another document -> id here
    MSG_FontSelectDlg = 14351,           // MSGS_SelectDlg* -> the dialog
    MSG_FontSelected = 14352,            // the dialog's answer to its owner: MSGS_SelResult*
};

// A font entry, directly or through MSG_IndexSend.
enum : uint32_t {
    MSG_FontDelete = 14337,              // -> 1 protected (kept), 0 deleted
    MSG_FontGetRec = 14343,              // -> the entry record (KVWFONTREC)
    MSG_FontSetUsed = 14345,             // bool: the used mark
    MSG_FontGetNumber = 14347,           // -> its number
    MSG_FontGetName = 14349,             // -> const char16_t* name
    MSG_FontGetGFont = 14356,            // -> the entry's drawing font
};

class IMObject;
class IStr;

// MSG_FontAdd: a position n > 0 puts the entry right after the n-th entry.
struct MSGS_FontAdd {
    const char16_t* name;
    uint8_t protect;
    uint32_t position;
};

// A font entry's record (MSG_FontGetRec); dialogs read and change it in place.
struct FONTENTRYREC {
    IStr* name;            // the font file name as the user gives it
    IMObject* font;        // the drawing font, null until asked
    uint32_t number;
    uint32_t flags;        // FONTFLAG_
    uint32_t kind;         // FONTKIND_
    uint32_t id;           // a copy of the entry's object id
};

enum : uint32_t {
    FONTFLAG_PROTECTED = 0x01,
    FONTFLAG_USED = 0x80,
};

enum : uint32_t {
    FONTKIND_VECTOR = 0,   // ".fnt"
    FONTKIND_TRUETYPE = 1, // any other name
    FONTKIND_SHAPE = 2,    // ".shx"
};

// The drawing-font manager.
enum : uint32_t {
    MSG_FontMgrLoad = 27137,             // file name or null -> font with a reference for the caller
    MSG_FontMgrGet = 27138,              // the same
};

// Every drawing font.
enum : uint32_t {
    MSG_FontAlignPt2 = 27188,            // MSGS_FontAlignPt* with a GPOINT2D out
    MSG_FontAlignPt3 = 27189,            // MSGS_FontAlignPt* with a GPOINT3D out
    MSG_FontBaseline2 = 27190,           // MSGS_FontBox with GPOINT2D[2] out
    MSG_FontBaseline3 = 27191,           // MSGS_FontBox with GPOINT3D[2] out
    MSG_FontBox2 = 27192,                // MSGS_FontBox with GPOINT2D[5] out: the closed outline
    MSG_FontBox3 = 27193,                // MSGS_FontBox with GPOINT3D[5] out
    MSG_FontOuterBox2 = 27194,           // MSGS_FontBox with GPOINT2D[5] out
    MSG_FontOuterBox3 = 27195,           // MSGS_FontBox with GPOINT3D[5] out
    MSG_FontAlignName = 27196,           // alignment code -> its name ("INVALID" above 20)
    MSG_FontName = 27197,                // -> the file name the font was asked for (wide text)
    MSG_FontGetTTFont = 27207,           // -> the window system's text object, or 0
    MSG_FontTextWidth = 27216,           // MSGS_FontMeasure*
    MSG_FontTextWidth3 = 27217,          // MSGS_FontMeasure*
    MSG_FontDraw2 = 27218,               // MSGS_FontDraw*
    MSG_FontDraw3 = 27219,               // MSGS_FontDraw*
    MSG_FontDrawRec = 27220,             // MSGS_FontDrawRec*
};
