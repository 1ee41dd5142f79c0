#pragma once
// The log manager (slot 28, hLogMgr): the program's diagnostic lines. Senders
// address the system object, which passes class 0x18 on unchanged. Each line
// goes to the debugger output (standard error here) and, when the user put a
// "log.ini" naming a log file on the desktop, the whole log is written to
// that file again after every line.

#include <cstdint>

#include "basekit/core/GPTable.h"
#include "basekit/core/IMObject.h"

enum : uint32_t {
    MSG_LogText = 0x1801,
    MSG_LogInt = 0x1802,
    MSG_LogDbl = 0x1803,
    MSG_LogLine = 0x1804,
    MSG_LogToObj = 0x1805,
    MSG_LogStr = 0x1806,
    MSG_LogOn = 0x1850,
    MSG_LogOff = 0x1851,
};

struct MSGS_LogText {     // 0x1801
    const char16_t* text;
};

struct MSGS_LogInt {      // 0x1802
    const char16_t* label;
    int32_t value;
};

struct MSGS_LogDbl {      // 0x1803
    const char16_t* label;
    double value;
};

struct MSGS_LogLine {     // 0x1804
    const char16_t* label;
    uint32_t value;
};

struct MSGS_LogStr {      // 0x1806
    const char16_t* label;
    const char16_t* text;
};

struct MSGS_LogToObj {    // 0x1805
    const char16_t* text;
    IMObject* receiver;
};

// Makes the log manager; the start-up stores it in slot 28.
BASEKIT_API IMObject* MakeLogMgr();

// One line "label text" CR LF through the system object; nothing before the
// system object exists.
inline void KvLogStr(const char16_t* label, const char16_t* text)
{
    if (IMObject* sys = pgp[hSystem]) {
        MSGS_LogStr m{label, text};
        sys->Msg(MSG_LogStr, &m);
    }
}
