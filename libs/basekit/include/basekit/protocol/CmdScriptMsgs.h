#pragma once
// What the command engine's scanner, prompt box and macro manager take
// beyond the command protocol header (CmdMsgs.h): the records of the
// scanner's and the prompt box's messages and the macro manager's own ids.
// Declared here only.

#include <cstdint>

#include "basekit/protocol/CmdMsgs.h"

struct GPOINT2D;
struct GPOINT3D;
class IMObject;

// What a request has the typed-value scanner (slot 50) read through the
// command manager (MSG_CmdMgrScan): `*ppText` is scanned (the caller's
// pointer does not move); kind 4 stores one 32-bit integer at `out`, every
// other kind doubles, at most maxCount of them. The character that ended the
// scan goes to *stopChar when it is given.
struct MSGS_CmdMgrScan {
    const char16_t** ppText;
    int32_t kind;
    void* out;
    int32_t maxCount;
    char16_t* stopChar;
};

constexpr int32_t kScanKindInt = 4;

// The records of the prompt box's messages (the box is in slot 40; the
// command manager passes them on to it).

// No sender exists: the count stands for both the done and the total share,
// so the bar is full.
struct MSGS_CmdMgrShowProgress {
    int32_t count;
};

struct MSGS_CmdMgrShowPt2 {
    IMObject* doc;
    const GPOINT2D* pt;
};

struct MSGS_CmdMgrShowPt3 {
    IMObject* doc;
    const GPOINT3D* pt;
};

// The rest of the macro manager's messages (slot 60, class 0x7200); the
// three the command manager sends are in CmdMsgs.h.
enum : uint32_t {
    MSGC_MACRO = 0x7200,
    MSG_MacroParse = 29185,              // const char16_t* text -> 1 read whole, 0 stopped early
    MSG_MacroLoadFile = 29186,           // const char16_t* path -> 1 when the file was read
    MSG_MacroSetErr = 29190,             // bool
    MSG_MacroGetErr = 29191,             // -> the script error flag
};
