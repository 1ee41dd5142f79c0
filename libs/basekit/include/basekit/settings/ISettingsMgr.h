#pragma once
// The settings manager (slot 59, hSettingsMgr): the user's persistent
// settings, sections of key=value rows in "%UserAppData/settings.ini". The
// whole file is read when the manager is made, look-ups come from memory, a
// key asked for but missing is added with the caller's default, and the
// file is written back whole when the manager is destroyed.
//
// Sections and keys match without regard to case. A value that holds a line
// break, a key that holds "=" or a line break, and a section that holds "]"
// or a line break are refused: written back, they would split into other
// rows or sections.

#include <cstdint>

#include "basekit/core/GPTable.h"
#include "basekit/core/IMObject.h"

constexpr uint32_t MSGC_SETTINGS = 0x5700;

enum : uint32_t {
    MSG_StgStoreAppInfo = 0x5700,
    MSG_StgGetText = 0x5701,
    MSG_StgGetInt = 0x5702,
    MSG_StgGetInt2 = 0x5703,      // the same as 0x5702
    MSG_StgGetInt64 = 0x5704,
    MSG_StgGetInt64b = 0x5705,    // the same as 0x5704
    MSG_StgGetDbl = 0x5706,
    MSG_StgSetText = 0x570B,
};

struct MSGS_StgGetText {     // 0x5701, 0x570B (the third field is the value)
    const char16_t* section;
    const char16_t* key;
    const char16_t* text;
};
using MSGS_StgSetText = MSGS_StgGetText;

struct MSGS_StgGetInt {      // 0x5702, 0x5703
    const char16_t* section;
    const char16_t* key;
    const char16_t* dflt;
    int32_t* out;
};

struct MSGS_StgGetInt64 {    // 0x5704, 0x5705
    const char16_t* section;
    const char16_t* key;
    const char16_t* dflt;
    int64_t* out;
};

struct MSGS_StgGetDbl {      // 0x5706
    const char16_t* section;
    const char16_t* key;
    const char16_t* dflt;
    double* out;
};

class KV_EXPORT ISettingsMgr : public IMObject {
public:
    void StgStoreAppInfo() { Msg(MSG_StgStoreAppInfo, nullptr); }
    const char16_t* StgGetText(const char16_t* section, const char16_t* key, const char16_t* dflt)
    {
        MSGS_StgGetText m{section, key, dflt};
        return static_cast<const char16_t*>(Msg(MSG_StgGetText, &m));
    }
    bool StgGetInt(const char16_t* section, const char16_t* key, const char16_t* dflt, int32_t* out)
    {
        MSGS_StgGetInt m{section, key, dflt, out};
        return MsgBool(Msg(MSG_StgGetInt, &m));
    }
    bool StgGetInt64(const char16_t* section, const char16_t* key, const char16_t* dflt, int64_t* out)
    {
        MSGS_StgGetInt64 m{section, key, dflt, out};
        return MsgBool(Msg(MSG_StgGetInt64, &m));
    }
    bool StgGetDbl(const char16_t* section, const char16_t* key, const char16_t* dflt, double* out)
    {
        MSGS_StgGetDbl m{section, key, dflt, out};
        return MsgBool(Msg(MSG_StgGetDbl, &m));
    }
    void StgSetText(const char16_t* section, const char16_t* key, const char16_t* value)
    {
        MSGS_StgSetText m{section, key, value};
        Msg(MSG_StgSetText, &m);
    }
};

// The manager of "%UserAppData/settings.ini", stored in slot 59.
BASEKIT_API ISettingsMgr* MakeSettingsMgr();
// A manager of the given file; slot 59 is left alone.
BASEKIT_API ISettingsMgr* MakeSettingsMgr(const char16_t* path);
